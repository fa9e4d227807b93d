// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// Editor time texts: the time column's "mm:ss:cc" (minutes, seconds,
// hundredths of a second), without brackets.
//
// A text is read as a time only when it is exactly eight characters, digits
// at positions 0, 1, 3, 4, 6 and 7, ":" at positions 2 and 5, and the
// seconds are 00 to 59. Minutes run from 00 to 99 and hundredths from 00 to
// 99. Nothing else is accepted: no blanks, no signs, no "." separator, no
// one-digit or three-digit fields. The value is in centiseconds,
// (minutes * 60 + seconds) * 100 + hundredths, at most 599999.
std::optional<int32_t> ParseEditorTime(std::string_view text);

// The editor's reading of a time cell: an invalid text counts as 00:00:00.
inline int32_t ReadEditorTime(std::string_view text) { return ParseEditorTime(text).value_or(0); }

// The latest time the editor form holds: 99:59:99.
inline constexpr int32_t kEditorTimeMax = 599999;

// "%.2d:%.2d:%.2d" of time / 6000, (time / 100) mod 60 and time mod 100. A
// time of 100 minutes or more prints more than two minute digits (and then
// no longer reads as a time); a negative time prints as 00:00:00.
std::string FormatEditorTime(int32_t time_cs);

// The time steps of Decrease and Increase Time and of the time cell's
// arrows, in centiseconds. Down: `time` - `step`; a result that is not
// after `lower` becomes `lower` (so a time never passes the row above).
// Up: `time` + `step`; a result that is not before `upper` becomes
// `upper`.
int32_t StepTimeDown(int32_t time, int32_t step, int32_t lower);
int32_t StepTimeUp(int32_t time, int32_t step, int32_t upper);

// The time Set Time writes for the playing position `position_seconds`
// when the user's key presses come `tap_delay_ms` late: the position less
// the delay, never below 0. Without a delay it is the media panel's
// position as the editor reads it (the whole part of seconds x 100);
// with one, the position is taken to the millisecond before the delay is
// subtracted. nullopt past 99:59:99, which the editor form cannot hold.
std::optional<int32_t> SetTimeValue(double position_seconds, int tap_delay_ms);

}  // namespace zef
