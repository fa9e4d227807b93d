// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_time.h"

#include <cstdio>

namespace zef {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Field(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

std::optional<int32_t> ParseEditorTime(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  for (size_t at : {0, 1, 3, 4, 6, 7}) {
    if (!IsDigit(text[at])) return std::nullopt;
  }
  const int minutes = Field(text, 0);
  const int seconds = Field(text, 3);
  const int hundredths = Field(text, 6);
  if (seconds > 59) return std::nullopt;
  return (minutes * 60 + seconds) * 100 + hundredths;
}

std::string FormatEditorTime(int32_t time_cs) {
  if (time_cs < 0) time_cs = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", static_cast<int>(time_cs / 6000),
                static_cast<int>((time_cs / 100) % 60), static_cast<int>(time_cs % 100));
  return text;
}

}  // namespace zef
