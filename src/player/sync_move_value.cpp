// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/sync_move_value.h"

namespace zef {

std::optional<int> ParseSyncMoveValue(std::string_view text) {
  const size_t dot = text.find('.');
  // Splits at the first dot; a second dot lands in `decimals` and fails the digit check below.
  const std::string_view whole = text.substr(0, dot);
  const std::string_view decimals = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // Rejects "" and ".".
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (dot != std::string_view::npos && decimals.empty()) return std::nullopt;  // "3."
  auto digits = [](std::string_view s) {
    for (char c : s) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  // At most two whole digits, so the whole part cannot exceed 99.
  if (!digits(whole) || !digits(decimals) || whole.size() > 2) return std::nullopt;
  for (size_t i = 1; i < decimals.size(); ++i) {
    if (decimals[i] != '0') return std::nullopt;  // a second decimal
  }
  int tenths = 0;
  for (char c : whole) tenths = tenths * 10 + (c - '0');
  // "1.50" gives whole "1" and decimals "50". The trailing 0 passes the check above, so tenths is
  // 1*10 + 5 = 15.
  tenths = tenths * 10 + (decimals.empty() ? 0 : decimals[0] - '0');
  // "0.05" and ".0" both come to 0 tenths and are refused.
  if (tenths < 1 || tenths > 999) return std::nullopt;
  return tenths;
}

std::string FormatSyncMoveValue(int tenths) {
  // The sign is written separately because -5 / 10 is 0 and would lose it: -5 becomes "-0.5".
  const char* sign = tenths < 0 ? "-" : "";
  if (tenths < 0) tenths = -tenths;
  return sign + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace zef
