// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// The media panel's own play state, derived from the control's.
enum class PanelState : int {
  kNothingLoaded = 0,
  kStopped = 1,
  kPlaying = 2,
  kPaused = 3,
  kOther = 4,  // neither playing nor paused (a file being opened, for one)
};

// -1 nothing loaded, 0 stopped, 1 paused, 2 playing; any other state is
// kOther.
PanelState PanelStateFromControl(int control_state);
// Playing or paused.
bool IsActiveState(PanelState state);

// The volume slider's range and start.
inline constexpr int kVolumeSliderMax = 10000;
inline constexpr int kVolumeSliderStart = 5000;

// The volume (hundredths of a decibel, -10000 to 0) of volume slider
// position `v` (0 to 10000): 1000 × log10(1e-10 + v × (1 − 1e-10) × 0.0001),
// its whole part taken toward zero. 10000 gives 0, 5000 gives -301, 0 gives
// -10000; positions outside the range are held to it.
int VolumeFromSlider(int v);

// A position as the sync editor reads it: p = whole part of (seconds × 100)
// split into hours, minutes, seconds and hundredths.
struct PanelPosition {
  int32_t centiseconds = 0;
  int hours = 0;
  int minutes = 0;  // 0 to 59
  int seconds = 0;  // 0 to 59
  int hundredths = 0;

  static PanelPosition FromSeconds(double seconds);
};

// "%.2d:%.2d/%.2d:%.2d": the position's minutes and seconds, then the
// duration's, each from whole seconds, negative values shown as 0.
std::string TimeText(double position_seconds, int32_t duration_cs);

// "%.2d:%.2d" of a duration's minutes and seconds, as the music list's time
// column shows it; with `vbr`, "VBR, %.2d:%.2d".
std::string ListTimeText(int32_t duration_cs, bool vbr = false);

// The music list's time column after playback started: the listed time
// ("mm:ss", minutes before the ":" and seconds after it) stays when it
// equals the measured duration or is 1 or 2 seconds less; otherwise the
// duration's text replaces it (the returned text). A VBR file always gets
// "VBR, mm:ss".
std::optional<std::string> CorrectedListTime(std::string_view listed, int32_t duration_cs, bool vbr);

}  // namespace zef
