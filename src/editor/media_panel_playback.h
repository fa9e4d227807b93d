// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/editor_playback.h"

namespace zef {

class MediaPanel;
class MediaPlayerControl;

// The sync editor's playback through the media panel: the panel's play,
// pause, stop and seeks with their checks and messages, and the position
// the panel's control reports.
class MediaPanelPlayback : public EditorPlayback {
 public:
  MediaPanelPlayback(MediaPanel& panel, MediaPlayerControl& control) : panel_(panel), control_(control) {}

  bool IsActive() override;
  double Position() override;
  void SeekTo(int32_t centiseconds) override;
  void SeekBy(int32_t seconds) override;
  void Play(const std::string& path) override;
  void Pause() override;
  void Stop() override;
  void StopIfPlaying() override;

 private:
  MediaPanel& panel_;
  MediaPlayerControl& control_;
};

}  // namespace zef
