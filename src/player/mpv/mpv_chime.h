// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <thread>

#include "player/chime.h"

struct mpv_handle;

namespace zef {

// The chime played by a libmpv player of its own, so that it never waits
// for nor disturbs the media panel's playback. A second chime while one
// sounds starts it again. Silent when the sound file is missing or no sound
// device works (with the null output asked for, it plays silently).
class MpvChime : public Chime {
 public:
  // `wav_path`: the sound file, e.g. ding.wav in the program folder. Its
  // player starts on a thread of its own at once.
  explicit MpvChime(std::string wav_path, std::string audio_output);
  ~MpvChime() override;
  MpvChime(const MpvChime&) = delete;
  MpvChime& operator=(const MpvChime&) = delete;

  void Play() override;

  // How many chimes were started (for tests: the chime itself is heard,
  // not seen).
  int Started() const { return started_; }

 private:
  std::string path_;
  std::string audio_output_;
  std::thread starting_;  // creates handle_
  mpv_handle* handle_ = nullptr;
  bool disabled_ = false;
  int started_ = 0;
};

}  // namespace zef
