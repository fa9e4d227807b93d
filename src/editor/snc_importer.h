// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "editor/lyrics_importer.h"

namespace zef {

// .snc files: records delimited by two marker byte pairs, the time mark
// A2 D0 and the end mark A2 E2. A file reads as two leading bytes, then for
// each line: the time digits, the time mark, two bytes, the lyric, two bytes
// and the end mark; the next line's time digits follow the end mark
// directly (the end mark stands where the two leading bytes stood).
//
// The parse walks a cursor over the text once per time mark found in it:
// - time part: from the cursor up to and including the next time mark; the
//   time text is the part without its first two and last two bytes (empty
//   for a part of four bytes or fewer); the cursor moves past the mark;
// - lyric part: from the cursor up to the next end mark; the lyric is the
//   part without its first two and last two bytes (empty for four bytes or
//   fewer); the cursor moves to the end mark.
// A record whose time mark or end mark is missing ends the parse; the
// records before it are kept. The marks are found as byte pairs anywhere.
//
// TakeTimes reads every time text as a decimal number v (leading white space
// skipped, reading stops at the first non-digit, values past 99999999 held
// there) and gives "%.2d:%.2d:%.2d" of v / 10000, (v mod 10000) / 100 and
// v mod 100: "12345" becomes "01:23:45".
// TakeLyrics turns every line break inside a lyric into the in-line break
// mark A1 E9: a "\r\n" pair, and also a "\r" or a "\n" standing alone.
class SncImporter : public LyricsImporter {
 public:
  size_t CountLines(std::string_view text) const override;
  void Parse(std::string_view text) override;
  void TakeTimes(std::vector<std::string>& out) const override;
  void TakeLyrics(std::vector<std::string>& out) const override;
};

}  // namespace zef
