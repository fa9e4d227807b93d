// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// What the media panel asks of the player display preview while it plays:
// loading the lyrics, starting, advancing and repositioning the display.
class PanelPreview {
 public:
  virtual ~PanelPreview() = default;
  // Loads the lyrics block of the music file; true when one was read and
  // decoded.
  virtual bool LoadFromFile(const std::string& path) = 0;
  // Takes the sync editor's rows (editor mode).
  virtual void LoadFromEditor() = 0;
  // Playback goes on without lyrics.
  virtual void DropLyrics() = 0;
  // Playback ended: forget the position and clear the display.
  virtual void Clear() = 0;
  // Playback started from position 0 of a file of `duration_cs`.
  virtual void Start(int32_t duration_cs) = 0;
  // The panel's timer, every 100 ms while playing and every 500 ms while
  // paused (`blink` is the pause blink).
  virtual void Tick(double position_seconds, int32_t duration_cs, bool blink) = 0;
  // The position jumped to whole second `seconds`.
  virtual void SeekToSeconds(int seconds) = 0;
  // The control reported a new position.
  virtual void OnPositionChange(double position_seconds) = 0;
};

}  // namespace zef
