// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lyric_breaks.h"

#include "editor/editor_row.h"

namespace zef {

// The list starts with one empty piece, so an empty lyric yields one empty piece and a lyric that
// opens with a mark yields an empty first piece.
std::vector<std::string> SplitAtBreakMarks(std::string_view lyric, const CodePage& code_page) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < lyric.size();) {
    if (lyric.substr(i, kBreakMark.size()) == kBreakMark) {
      pieces.emplace_back();
      i += kBreakMark.size();
      continue;
    }
    // Stepping over whole double-byte characters tests for a mark only at character starts; a lead
    // byte that is the last byte is taken alone, so the step never passes the end.
    const size_t len = code_page.IsLeadByte(static_cast<uint8_t>(lyric[i])) && i + 1 < lyric.size() ? 2 : 1;
    pieces.back().append(lyric.substr(i, len));
    i += len;
  }
  return pieces;
}

std::string BreakMarksTo(std::string_view lyric, std::string_view line_break, const CodePage& code_page) {
  std::string out;
  out.reserve(lyric.size());
  bool first = true;
  for (const std::string& piece : SplitAtBreakMarks(lyric, code_page)) {
    // The separator goes before every piece but the first: "A", mark, "B" gives "A", `line_break`,
    // "B", so n marks become n separators.
    if (!first) out += line_break;
    out += piece;
    first = false;
  }
  return out;
}

}  // namespace zef
