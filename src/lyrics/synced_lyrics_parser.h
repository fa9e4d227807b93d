// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/player_model.h"
#include "platform/code_page.h"

namespace zef {

// Synced lyrics text: narrow text in the ANSI code page, one lyric line per
// text line, each opened by a ten-character time tag "[mm:ss:cc]" (minutes,
// seconds, hundredths). The first tag stands at the very first character;
// every further line starts with "\n[". Tags are read by position only: each
// two-character field is read up to its first non-digit, and the separator
// characters are never compared. A line's text runs from its tag to the next
// "\n[", without its leading blanks and without trailing carriage returns,
// line feeds and blanks.
//
// The parser turns the text into line records for a player model: every
// lyric line is cut into display pieces that fit one row of the model's
// display, each piece gets a time, and each piece becomes one record (kind 8
// for the first piece of a line, kind 7 for the others).
//
// Bounds, all checked, none ever written past:
// - kMaxTextBytes: a longer text is cut there (as is a text at its first
//   zero byte);
// - kMaxLines: lines past it are dropped; the last line kept ends where
//   the next line's "\n[" starts, as every line does, not at the end of
//   the text;
// - kMaxLineChars: a longer line is cut to its first kMaxLineChars
//   characters (a double-byte character counts once);
// - kMaxPieces: pieces past it are dropped;
// - kMaxRecords: the parse stops when it is reached;
// - a record's text length is one byte: a variable-row piece also ends at
//   127 characters (UCS-2) or 85 characters (UTF-8), and a fixed-row row
//   holds at most the 16 characters of the record's slots.
// Every cut sets ParsedLyrics::cut.
//
// Times never run backwards inside a line: where the rules would give a
// piece an earlier time than its line's start (tags out of order, or an
// unknown duration for the last line), the pieces keep the line's start.
struct LyricLine {
  int32_t time_cs = 0;
  std::string text;
};

struct ParsedLyrics {
  std::vector<LineRecord> records;
  // Total bytes of all records; in the variable-row format every empty
  // lyric line adds 6 bytes without a record (the block ends with that many
  // filler bytes).
  int32_t record_bytes = 0;
  // Each display piece in the ANSI code page followed by "\r\n".
  std::string display_text;
  // True when one of the bounds above cut the input.
  bool cut = false;
  // Where the first cut was made, in words ("only the first 2048 lines
  // were kept, up to line 2048 ([12:34:56])"); empty without a cut.
  std::string cut_note;
};

inline constexpr size_t kMaxTextBytes = 65534;
inline constexpr size_t kMaxLines = 2048;
inline constexpr size_t kMaxRecords = 2048;
inline constexpr size_t kMaxPieces = 20;
inline constexpr size_t kMaxLineChars = 255;

// The time of a tag, given the ten-character tag text ("[" included); fields
// past the end of `tag` read as 0.
int32_t ReadTimeTag(std::string_view tag);

// The line table of `text` (at least one line for a non-empty text).
std::vector<LyricLine> BuildLineTable(std::string_view text, bool* cut = nullptr);

class SyncedLyricsParser {
 public:
  // `duration_cs` is the song's play time: the end of the last line's pieces.
  SyncedLyricsParser(const CurrentModel& model, const CodePage& code_page, int32_t duration_cs);

  // `utf8`: records for an OGG file (UTF-8 text); otherwise UCS-2.
  ParsedLyrics Parse(std::string_view text, bool utf8) const;

 private:
  struct Piece {
    std::u16string text;  // record text
    std::string display;  // ANSI display text
    int32_t time = 0;
  };
  struct LineContext {
    int32_t t0 = 0;
    int32_t end_a = 0;   // end time under the variable-row rule with a width table
    int32_t end_b = 0;   // ... without a width table
    int32_t end_cd = 0;  // ... of the fixed-row format
  };

  std::vector<Piece> CutWithTable(const std::string& text, const LineContext& line, bool utf8,
                                  bool* cut) const;
  std::vector<Piece> CutByDots(const std::string& text, const LineContext& line, bool utf8,
                               bool* cut) const;
  std::vector<Piece> CutFixedWithTable(const std::string& text, const LineContext& line, bool utf8,
                                       bool* cut) const;
  std::vector<Piece> CutFixedRows(const std::string& text, const LineContext& line, bool* cut) const;

  std::string CutToChars(const std::string& text, size_t chars, bool* cut) const;

  const CurrentModel& model_;
  const CodePage& code_page_;
  int32_t duration_cs_;
};

// The parser for the current model and the ANSI code page, with the song's
// play time `duration_cs`. Returns the total record bytes; fills `records`
// and `record_count`, and writes the display text into `display`
// (zero-filled over `display_capacity` first, then cut at a character
// boundary so that a terminating zero always fits).
int32_t ParseSyncedLyrics(std::string_view text, char* display, size_t display_capacity, int& record_count,
                          std::vector<LineRecord>& records, bool utf8, int32_t duration_cs);

}  // namespace zef
