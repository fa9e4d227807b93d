// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// What the sync editor needs of the media panel.
class EditorPlayback {
 public:
  virtual ~EditorPlayback() = default;
  // Playing or paused.
  virtual bool IsActive() = 0;
  // The playing position in seconds (while active).
  virtual double Position() = 0;
  // Plays from `centiseconds`, starting the editor's file when nothing
  // plays.
  virtual void SeekTo(int32_t centiseconds) = 0;
  // Moves by `seconds` while active, never below 0.
  virtual void SeekBy(int32_t seconds) = 0;
  // The play, pause and stop keys.
  virtual void Play(const std::string& path) = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  // Stops what plays or is being opened; nothing (and no sound) otherwise.
  virtual void StopIfPlaying() = 0;
};

}  // namespace zef
