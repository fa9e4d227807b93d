// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/panel_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "player/media_player_control.h"

namespace zef {

PanelState PanelStateFromControl(int control_state) {
  // Opening, and any other state not listed, gives kOther.
  switch (control_state) {
    case kControlClosed:
      return PanelState::kNothingLoaded;
    case kControlStopped:
      return PanelState::kStopped;
    case kControlPaused:
      return PanelState::kPaused;
    case kControlPlaying:
      return PanelState::kPlaying;
    default:
      return PanelState::kOther;
  }
}

bool IsActiveState(PanelState state) { return state == PanelState::kPlaying || state == PanelState::kPaused; }

int VolumeFromSlider(int v) {
  v = std::clamp(v, 0, kVolumeSliderMax);
  // The 1e-10 term keeps the logarithm finite at 0. Example: v = 1 gives 1000 × log10(about
  // 1.000001e-4) ≈ -3999.9996, cut toward zero to -3999.
  double volume = 1000.0 * std::log10(1e-10 + v * (1.0 - 1e-10) * 0.0001);
  return std::clamp(static_cast<int>(std::trunc(volume)), -10000, 0);
}

PanelPosition PanelPosition::FromSeconds(double seconds) {
  PanelPosition p;
  // Truncated, not rounded: 3725.678 s gives 372567 cs, which is 1 hour, 2 minutes, 5 seconds and
  // 67 hundredths. Minutes and seconds wrap at 60 because the larger units are split off.
  p.centiseconds = static_cast<int32_t>(seconds * 100);
  p.hours = p.centiseconds / 360000;
  p.minutes = (p.centiseconds / 6000) % 60;
  p.seconds = (p.centiseconds / 100) % 60;
  p.hundredths = p.centiseconds % 100;
  return p;
}

std::string TimeText(double position_seconds, int32_t duration_cs) {
  // Minutes are not split into hours, so 3725 s shows as "62:05".
  int pos = std::max(0, static_cast<int>(position_seconds));
  int dur = std::max(0, duration_cs / 100);
  char text[48];
  std::snprintf(text, sizeof text, "%.2d:%.2d/%.2d:%.2d", pos / 60, pos % 60, dur / 60, dur % 60);
  return text;
}

std::string ListTimeText(int32_t duration_cs, bool vbr) {
  int dur = std::max(0, duration_cs / 100);
  char text[40];
  std::snprintf(text, sizeof text, vbr ? "VBR, %.2d:%.2d" : "%.2d:%.2d", dur / 60, dur % 60);
  return text;
}

std::optional<std::string> CorrectedListTime(std::string_view listed, int32_t duration_cs, bool vbr) {
  if (vbr) return ListTimeText(duration_cs, true);
  // Minutes before the ":", seconds after it, each read as far as digits go.
  auto number = [](std::string_view text) {
    int value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  // Without a ":", the whole text is read as minutes and the seconds count as 0.
  size_t colon = listed.find(':');
  int minutes = number(listed.substr(0, colon));
  int seconds = colon == std::string_view::npos ? 0 : number(listed.substr(colon + 1));
  int32_t shown = minutes * 6000 + seconds * 100;
  // Example: "3:58" against 24000 cs reads as 23800, two seconds less, and stays. "4:05" reads as
  // 24500 and is replaced by "04:00".
  if (shown == duration_cs || shown == duration_cs - 100 || shown == duration_cs - 200) return std::nullopt;
  return ListTimeText(duration_cs);
}

}  // namespace zef
