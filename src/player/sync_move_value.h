// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zef {

// The sync move value as the preview panel's edit holds it: a decimal
// number of seconds with one decimal, from 0.1 to 99.9 ("2", "1.5", ".5",
// "99.9"; further decimals only when they are zeros, "1.50"). Anything
// else is no value: a sign, an exponent, hexadecimal, blanks, a value
// below 0.1 ("0.05") or above 99.9. The value in tenths of a second.
std::optional<int> ParseSyncMoveValue(std::string_view text);

// "%.1f" of a value in tenths ("0.0" for 0, "99.9" for 999).
std::string FormatSyncMoveValue(int tenths);

inline constexpr const char* kWrongSyncValueMessage = "Wrong Sync value.\r\nTry again 0.1 ~ 99.9";

}  // namespace zef
