// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "player/panel_rules.h"

namespace zef {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Two digits at `at` and `at + 1`, for example "07" gives 7; the caller has checked that both are
// digits.
int Field(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

std::optional<int32_t> ParseEditorTime(std::string_view text) {
  // The length is checked first, so the separator and digit tests never read past the text.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (size_t at : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[at])) return std::nullopt;
  }
  const int minutes = Field(text, 0);
  const int seconds = Field(text, 3);
  const int hundredths = Field(text, 6);
  // Only the seconds need a range check, because two digits already hold minutes and hundredths to
  // 00 to 99.
  if (seconds > 59) return std::nullopt;
  // "01:02:03" gives (1 * 60 + 2) * 100 + 3 = 6203.
  return (minutes * 60 + seconds) * 100 + hundredths;
}

std::string FormatEditorTime(int32_t time_cs) {
  // Negative times print as 00:00:00 instead of with minus signs.
  if (time_cs < 0) time_cs = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(time_cs / 6000),
                static_cast<int>((time_cs / 100) % 60), static_cast<int>(time_cs % 100));
  return text;
}

int32_t StepTimeDown(int32_t time, int32_t step, int32_t lower) {
  // The arithmetic is done in 64 bits so time - step cannot overflow before the clamp; time 50,
  // step 100 and lower 0 give 0.
  const int64_t result = int64_t{time} - step;
  return result <= lower ? lower : static_cast<int32_t>(result);
}

int32_t StepTimeUp(int32_t time, int32_t step, int32_t upper) {
  // time + step is also done in 64 bits; time 599950, step 100 and upper 599999 give 599999.
  const int64_t result = int64_t{time} + step;
  return result >= upper ? upper : static_cast<int32_t>(result);
}

std::optional<int32_t> SetTimeValue(double position_seconds, int tap_delay_ms) {
  // The negated comparison also catches NaN, which becomes 0.
  if (!(position_seconds >= 0)) position_seconds = 0;
  // Past the form's end (and far from any integer overflow).
  if (position_seconds >= (kEditorTimeMax + 1) / 100.0 + 1) return std::nullopt;
  int64_t time = 0;
  if (tap_delay_ms <= 0) {
    time = PanelPosition::FromSeconds(position_seconds).centiseconds;
  } else {
    const int64_t ms = static_cast<int64_t>(std::floor(position_seconds * 1000));
    // At 12.3456 s with a 200 ms delay: floor gives 12345 ms, less 200 is 12145, and the result is
    // 1214 cs. A delay longer than the position gives 0.
    time = std::max<int64_t>(0, ms - tap_delay_ms) / 10;
  }
  // Positions between 6000 and 6001 seconds go past 599999 and are refused here.
  if (time > kEditorTimeMax) return std::nullopt;
  return static_cast<int32_t>(time);
}

}  // namespace zef
