// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/typed_lyrics.h"

namespace zef {

std::vector<std::string> SplitTypedLyrics(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    // Cutting at the earliest line feed (with its carriage return, if any)
    // rather than at the first pair anywhere keeps mixed breaks out of lines.
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos) {
      lines.emplace_back(text);
      break;
    }
    const size_t end = lf > 0 && text[lf - 1] == '\r' ? lf - 1 : lf;
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(lf + 1);
  }
  lines.emplace_back();
  return lines;
}

}  // namespace zef
