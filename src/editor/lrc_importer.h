// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "editor/lyrics_importer.h"
#include "platform/code_page.h"

namespace zef {

// .lrc files: one lyric per line, opened by a time tag "[mm:ss.xx]".
//
// Text: a file that starts with the UTF-8 byte-order mark (EF BB BF), or
// that is valid UTF-8 and holds any byte above 7F, is read as UTF-8 and
// converted to the ANSI code page first (the mark dropped); any other file is
// taken as ANSI code page text. Parse takes the file's bytes and does this
// itself; the arrays always hold ANSI text.
//
// Parse starts at the first "[00" of the text; everything before it (title
// and artist tags, any earlier line) is ignored, and a text without "[00"
// yields nothing. From there, lines end at a line feed, with or without a
// carriage return before it; a last line without a line break counts too.
// Every carriage return and line feed is removed from a line, and a line
// left empty yields nothing. Of every other line:
// - time text: the characters after its first "[" up to the next "]" (to the
//   end of the line when there is none); empty when the line has no "[";
// - lyric: the characters after its first "]"; when the line has no "]",
//   empty, and when it has no "[" either, the whole line (the line then has
//   no tag, and its text is kept).
// Only the first tag is a time: "[00:01.00][00:02.00]A" keeps "[00:02.00]A"
// as its lyric.
//
// TakeTimes turns the LRC form "mm:ss.xx" into "mm:ss:xx" by putting ":" at
// the sixth character of every time text of six characters or more; shorter
// ones pass unchanged. TakeLyrics passes the lyrics unchanged.
class LrcImporter : public LyricsImporter {
 public:
  explicit LrcImporter(const CodePage& code_page = AnsiCodePage()) : code_page_(code_page) {}

  size_t CountLines(std::string_view text) const override;
  void Parse(std::string_view text) override;
  void TakeTimes(std::vector<std::string>& out) const override;
  void TakeLyrics(std::vector<std::string>& out) const override;

  // The file's bytes as ANSI code page text (see above).
  static std::string Decode(std::string_view bytes, const CodePage& code_page);
  // True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
  // nothing past U+10FFFF, no sequence cut off by the end.
  static bool IsValidUtf8(std::string_view bytes);

 private:
  const CodePage& code_page_;
};

}  // namespace zef
