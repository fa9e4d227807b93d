// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace zef {

// The pieces of a lyric between its in-line break marks (kBreakMark). The
// marks are found character by character: the bytes A1 E9 straddling two
// double-byte characters are not a mark. A lyric without marks is one
// piece; an empty lyric one empty piece.
std::vector<std::string> SplitAtBreakMarks(std::string_view lyric,
                                           const CodePage& code_page = AnsiCodePage());

// The lyric with every in-line break mark turned into `line_break`.
std::string BreakMarksTo(std::string_view lyric, std::string_view line_break,
                         const CodePage& code_page = AnsiCodePage());

}  // namespace zef
