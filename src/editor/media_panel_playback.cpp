// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/media_panel_playback.h"

#include "player/media_panel.h"
#include "player/media_player_control.h"

namespace zef {

bool MediaPanelPlayback::IsActive() { return panel_.IsActive(); }

double MediaPanelPlayback::Position() {
  // The panel's own reading keeps its last position up to date too.
  panel_.GetPosition();
  return control_.CurrentPosition();
}

// SeekTo takes centiseconds and SeekBy seconds, both handed to the panel unchanged.
void MediaPanelPlayback::SeekTo(int32_t centiseconds) { panel_.SeekTo(centiseconds); }

void MediaPanelPlayback::SeekBy(int32_t seconds) { panel_.SeekBy(seconds); }

void MediaPanelPlayback::Play(const std::string& path) { panel_.PlayFile(path); }

void MediaPanelPlayback::Pause() { panel_.Pause(); }

void MediaPanelPlayback::Stop() { panel_.Stop(); }

void MediaPanelPlayback::StopIfPlaying() {
  const int state = control_.PlayState();
  // Only the playing, paused and opening states call Stop; in any other state the panel is left
  // alone.
  if (state == kControlPlaying || state == kControlPaused || state == kControlOpening) panel_.Stop();
}

}  // namespace zef
