// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/search_texts.h"

#include <cstdio>
#include <cstring>

#include "marking/result_text.h"
#include "platform/code_page.h"

namespace zef {

TagDisplay TagDisplayFor(const FileInfo& info, const std::string& path) {
  // Special negative play times (protected or broken) fall to 0, so they show as 00:00.
  const int32_t time = info.play_time_cs > 0 ? info.play_time_cs : 0;
  const int minutes = time / 6000;
  // 12345 centiseconds gives 2 minutes and 123 % 60 = 3 seconds, shown "02:03".
  const int seconds = time / 100 % 60;
  char text[64];
  if (info.bit_rate == FileInfo::kBitRateVbr) {
    std::snprintf(text, sizeof text, "VBR, %.2d:%.2d", minutes, seconds);
  } else {
    // The bit rate is in bit/s, so 128000 shows as "128 Kbps".
    std::snprintf(text, sizeof text, "%d Kbps, %.2d:%.2d", info.bit_rate / 1000, minutes, seconds);
  }
  TagDisplay shown;
  shown.info = text;
  shown.artist =
      AnsiCodePage().ToUtf8(std::string_view(info.artist, strnlen(info.artist, sizeof info.artist)));
  shown.title = AnsiCodePage().ToUtf8(std::string_view(info.title, strnlen(info.title, sizeof info.title)));
  if (shown.title.empty()) {
    const size_t slash = path.find_last_of('/');
    // A path without '/' is taken whole as the title.
    shown.title = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return shown;
}

std::string SearchStatusText(const std::string& path, int code) {
  return path + "\r\n\r\n" + MarkingResultText(code);
}

}  // namespace zef
