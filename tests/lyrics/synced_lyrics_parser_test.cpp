// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/synced_lyrics_parser.h"

#include <gtest/gtest.h>

#include "lyrics/model_catalogue.h"

namespace zef {
namespace {

using namespace std::string_literals;

// Hangul syllables in CP949: two bytes each.
const std::string kGa = "\xB0\xA1";  // U+AC00

std::shared_ptr<const WidthTable> UniformTable(uint8_t width) {
  return std::make_shared<const WidthTable>(std::vector<uint8_t>(16 + 65536, width));
}

CurrentModel Model(bool fixed, std::shared_ptr<const WidthTable> table, int width = 128, int lines = 2) {
  CurrentModel m;
  m.name = "TEST";
  m.display_width = width;
  m.display_lines = lines;
  m.version_hi = fixed ? 0 : 1;
  m.version_lo = fixed ? 9 : 0;
  m.width_table = std::move(table);
  return m;
}

ParsedLyrics Parse(const CurrentModel& m, const std::string& text, int32_t duration = 0, bool utf8 = false) {
  return SyncedLyricsParser(m, AnsiCodePage(), duration).Parse(text, utf8);
}

std::vector<int32_t> Times(const ParsedLyrics& p, bool fixed) {
  std::vector<int32_t> t;
  for (const LineRecord& r : p.records) t.push_back(fixed ? FixedRecordTime(r) : VariableRecordTime(r));
  return t;
}

std::vector<int> Kinds(const ParsedLyrics& p) {
  std::vector<int> k;
  for (const LineRecord& r : p.records) k.push_back(r[0]);
  return k;
}

// The text of a UCS-2 record as narrow text (ASCII in these tests).
std::string Text(const LineRecord& r, bool fixed) {
  std::string s;
  if (fixed) {
    for (size_t slot = 0; slot < 16; ++slot) s += static_cast<char>(r[6 + 3 * slot]);
    while (!s.empty() && s.back() == ' ') s.pop_back();
  } else {
    for (size_t i = 0; i < r[5]; i += 2) s += static_cast<char>(r[6 + i]);
  }
  return s;
}

std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(LineTable, ReadsTagsByPosition) {
  struct Case {
    std::string text;
    std::vector<int32_t> times;
    std::vector<std::string> texts;
  } cases[] = {
      {"[00:01:50]word", {150}, {"word"}},
      {"[00:01:00]first \r\n[00:02:00]  second\r\n", {100, 200}, {"first", "second"}},
      {"[59:59:99]x", {359999}, {"x"}},
      {"[99x59y99]max", {599999}, {"max"}},  // separators are never compared
      // One-digit minutes shift every field: read as 1, 5, 0, and the text
      // loses its first letter.
      {"[1:05:30]hello", {6500}, {"ello"}},
      {"[00:01:00]\n[00:02:00]\n[00:03:00]c", {100, 200, 300}, {"", "", "c"}},
      {"[00:01:00]a\n[0", {100, 0}, {"a", ""}},  // a tag cut off by the end of the text
      {"[00:01:00]a\0[00:02:00]b"s, {100}, {"a"}},  // text ends at a zero byte
  };
  for (const Case& c : cases) {
    std::vector<LyricLine> lines = BuildLineTable(c.text);
    ASSERT_EQ(lines.size(), c.times.size()) << c.text;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].time_cs, c.times[i]) << c.text;
      EXPECT_EQ(lines[i].text, c.texts[i]) << c.text;
    }
  }
  EXPECT_TRUE(BuildLineTable("").empty());
}

TEST(LineTable, BoundsCutTheTextAndTheLineCount) {
  std::string text;
  for (int i = 0; i < 2100; ++i) text += "[00:00:01]line " + std::to_string(i) + "\n";
  bool cut = false;
  std::vector<LyricLine> lines = BuildLineTable(text, &cut);
  EXPECT_TRUE(cut);
  ASSERT_EQ(lines.size(), kMaxLines);
  EXPECT_EQ(lines.back().text, "line 2047");  // ends at the next tag, not at the end of the text

  std::string big = "[00:00:01]" + std::string(70000, 'x');
  lines = BuildLineTable(big, &cut);
  EXPECT_TRUE(cut);
  EXPECT_EQ(lines[0].text.size(), kMaxTextBytes - 10);
}

TEST(Parser, OneLineGivesOneLineStartRecord) {
  for (bool fixed : {false, true}) {
    for (auto table : {std::shared_ptr<const WidthTable>(), UniformTable(8)}) {
      ParsedLyrics p = Parse(Model(fixed, table), "[00:01:50]word");
      ASSERT_EQ(p.records.size(), 1u);
      EXPECT_EQ(Kinds(p), std::vector<int>{8});
      EXPECT_EQ(Times(p, fixed), std::vector<int32_t>{150});
      EXPECT_EQ(Text(p.records[0], fixed), "word");
      EXPECT_EQ(p.display_text, "word\r\n");
      EXPECT_EQ(p.record_bytes, fixed ? 54 : 6 + 8);
    }
  }
}

TEST(Parser, DotWidthsCutAtTheDisplayWidth) {
  // 128 dots, 8 dots a character: a 20-character line is cut after 16.
  ParsedLyrics p = Parse(Model(false, nullptr), "[00:10:00]" + Letters(20));
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(Text(p.records[0], false), Letters(16));
  EXPECT_EQ(Text(p.records[1], false), Letters(20).substr(16));
  EXPECT_EQ(Times(p, false), (std::vector<int32_t>{1000, 1000}));
  EXPECT_EQ(Kinds(p), (std::vector<int>{8, 7}));
  EXPECT_EQ(p.display_text, Letters(16) + "\r\n" + Letters(20).substr(16) + "\r\n");

  // A double-byte character counts the double-byte width and is never split:
  // 15 single bytes and a Hangul syllable exceed 128, so it starts row 2.
  p = Parse(Model(false, nullptr), "[00:10:00]" + Letters(15) + kGa + "z");
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[1][5], 4);  // two UCS-2 characters
  EXPECT_EQ(p.records[1][6], 0x00);
  EXPECT_EQ(p.records[1][7], 0xAC);
}

TEST(Parser, PieceTimesPerBranch) {
  // A line at 10 s cut into three pieces, the next line at 16 s.
  const std::string three_pieces = "[00:10:00]" + Letters(40) + "\n[00:16:00]next";
  EXPECT_EQ(Times(Parse(Model(false, UniformTable(8)), three_pieces), false),
            (std::vector<int32_t>{1000, 1200, 1400, 1600}));
  EXPECT_EQ(Times(Parse(Model(false, nullptr), three_pieces), false),
            (std::vector<int32_t>{1000, 1000, 1400, 1600}));

  // Fixed rows, two display lines, four pieces, next line at 18 s.
  const std::string four_pieces = "[00:10:00]" + Letters(64) + "\n[00:18:00]next";
  EXPECT_EQ(Times(Parse(Model(true, UniformTable(8)), four_pieces), true),
            (std::vector<int32_t>{1000, 1000, 1400, 1600, 1800}));
  EXPECT_EQ(Times(Parse(Model(true, nullptr), four_pieces), true),
            (std::vector<int32_t>{1000, 1000, 1400, 1600, 1800}));
  // One display line: the second piece follows the same rule.
  EXPECT_EQ(Times(Parse(Model(true, UniformTable(8), 128, 1), four_pieces), true),
            (std::vector<int32_t>{1000, 1200, 1400, 1600, 1800}));
  // Four display lines: the pieces appear together.
  EXPECT_EQ(Times(Parse(Model(true, UniformTable(8), 128, 4), four_pieces), true),
            (std::vector<int32_t>{1000, 1000, 1000, 1000, 1800}));
  // OGG records of the fixed-row format keep the line's start on every piece.
  EXPECT_EQ(Times(Parse(Model(true, UniformTable(8)), four_pieces, 0, true), true),
            (std::vector<int32_t>{1000, 1000, 1000, 1000, 1800}));
}

TEST(Parser, LastLineEndsByThePreviousGapOrTheDuration) {
  const std::string text = "[00:08:00]prev\n[00:10:00]" + Letters(40);
  // With a table: 2 * t0 - prev = 1200, step 200 / 3 = 66.
  EXPECT_EQ(Times(Parse(Model(false, UniformTable(8)), text, 5000), false),
            (std::vector<int32_t>{800, 1000, 1068, 1134}));
  // Without one: the duration, step 4000 / 3 = 1333.
  EXPECT_EQ(Times(Parse(Model(false, nullptr), text, 5000), false),
            (std::vector<int32_t>{800, 1000, 1000, 3667}));
  // Fixed rows: the smaller of the two.
  EXPECT_EQ(Times(Parse(Model(true, UniformTable(8), 128, 1), text + Letters(8), 1100), true),
            (std::vector<int32_t>{800, 1000, 1034, 1067}));
  // A one-line text ends at the duration in every branch.
  EXPECT_EQ(Times(Parse(Model(false, UniformTable(8)), "[00:10:00]" + Letters(40), 1300), false),
            (std::vector<int32_t>{1000, 1100, 1200}));
}

TEST(Parser, PiecesNeverStartBeforeTheirLine) {
  // Tags out of order and an unknown duration would spread pieces backwards.
  const std::string text = "[00:20:00]" + Letters(40) + "\n[00:10:00]x";
  for (auto table : {std::shared_ptr<const WidthTable>(), UniformTable(8)}) {
    EXPECT_EQ(Times(Parse(Model(false, table), text), false),
              (std::vector<int32_t>{2000, 2000, 2000, 1000}));
  }
  EXPECT_EQ(Times(Parse(Model(false, nullptr), "[00:20:00]" + Letters(40), 0), false),
            (std::vector<int32_t>{2000, 2000, 2000}));
}

TEST(Parser, WidthTableRules) {
  std::vector<uint8_t> bytes(16 + 65536, 8);
  bytes[16 + '#'] = 0;   // cannot be shown
  bytes[16 + 'W'] = 200;  // wider than the display
  auto table = std::make_shared<const WidthTable>(bytes);

  // A character the display cannot show becomes a blank; a full piece loses
  // one trailing blank; a character wider than the display stands alone.
  ParsedLyrics p = Parse(Model(false, table), "[00:01:00]abcdefghijklmno#" "pW" "q");
  std::vector<std::string> texts;
  for (const LineRecord& r : p.records) texts.push_back(Text(r, false));
  EXPECT_EQ(texts, (std::vector<std::string>{"abcdefghijklmno", "p", "W", "q"}));

  // Unwrapped, the line is one record with the replacement, the display text
  // is the line as written.
  p = Parse(Model(false, table), "[00:01:00]a#b");
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(Text(p.records[0], false), "a b");
  EXPECT_EQ(p.display_text, "a#b\r\n");
}

TEST(Parser, FixedRowsWithATableHoldFifteenOrSixteenCharacters) {
  // 6 dots a character: 16 characters leave the row short of 128, so a row
  // ends after 15. 8 dots: the 16th character fills the row exactly.
  ParsedLyrics p = Parse(Model(true, UniformTable(6)), "[00:01:00]" + Letters(30));
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(Text(p.records[0], true), Letters(15));
  EXPECT_EQ(Text(p.records[1], true), Letters(30).substr(15));

  p = Parse(Model(true, UniformTable(8)), "[00:01:00]" + Letters(16) + "   " + Letters(3));
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(Text(p.records[0], true), Letters(16));
  EXPECT_EQ(Text(p.records[1], true), "abc");  // blanks at a piece's start are skipped
}

TEST(Parser, FixedRowsWithoutATable) {
  const CurrentModel m = Model(true, nullptr);  // 128 / 8 = 16 bytes a row
  // A row of "." alone gives no record.
  ParsedLyrics p = Parse(m, "[00:01:00]" + Letters(16) + " .");
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.display_text, Letters(16) + "\r\n");
  // A line under two bytes gives nothing at all.
  EXPECT_TRUE(Parse(m, "[00:01:00]a").records.empty());
  // A double-byte character that would leave one byte free moves on, and a
  // blank ends the row.
  p = Parse(m, "[00:01:00]" + Letters(15) + kGa + "z");
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(Text(p.records[0], true), Letters(15));
  EXPECT_EQ(p.records[1][6], 0x00);
  EXPECT_EQ(p.records[1][7], 0xAC);
  EXPECT_EQ(p.records[1][9], 'z');
}

TEST(Parser, FixedRowsWithoutATableCountTheRecordsSlotsInCharacters) {
  // 160 / 8 = 20 bytes a row, and at most the 16 characters of a record.
  CurrentModel m = Model(true, nullptr, 160);
  m.one_byte_dot = 8;
  auto hangul = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += kGa;
    return s;
  };
  struct Case {
    std::string line;
    std::vector<size_t> row_chars;
  } cases[] = {
      {hangul(9), {9}},        // 18 bytes: one record
      {hangul(14), {10, 4}},   // 28 bytes: rows of 20 bytes
      {Letters(20), {16, 4}},  // 20 bytes fit the display, not the slots
  };
  for (const Case& c : cases) {
    ParsedLyrics p = Parse(m, "[00:01:00]" + c.line);
    ASSERT_EQ(p.records.size(), c.row_chars.size()) << c.line.size();
    for (size_t k = 0; k < c.row_chars.size(); ++k) {
      const LineRecord& r = p.records[k];
      size_t chars = 0;
      while (chars < 16 && !(r[6 + 3 * chars] == ' ' && r[7 + 3 * chars] == 0)) ++chars;
      EXPECT_EQ(chars, c.row_chars[k]) << c.line.size() << " row " << k;
    }
  }
}

TEST(Parser, EmptyLinesInTheVariableRowFormatAddFillerBytes) {
  for (auto table : {std::shared_ptr<const WidthTable>(), UniformTable(8)}) {
    ParsedLyrics p = Parse(Model(false, table), "[00:01:00]one\r\n[00:02:00]\r\n[00:03:00]two");
    ASSERT_EQ(p.records.size(), 2u);
    EXPECT_EQ(p.record_bytes, static_cast<int32_t>(p.records[0].size() + p.records[1].size() + 6));
    EXPECT_EQ(p.display_text, "one\r\n\r\ntwo\r\n");
  }
  // The fixed-row format drops them.
  ParsedLyrics p = Parse(Model(true, UniformTable(8)), "[00:01:00]one\r\n[00:02:00]\r\n[00:03:00]two");
  EXPECT_EQ(p.record_bytes, 2 * 54);
  EXPECT_EQ(p.display_text, "one\r\ntwo\r\n");
  EXPECT_TRUE(Parse(Model(false, nullptr), "[00:01:00]   ").records.empty());
}

TEST(Parser, Utf8RecordsForOgg) {
  const std::string text = "[00:01:00]" + kGa + "a";
  ParsedLyrics p = Parse(Model(false, nullptr), text, 0, true);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0], (LineRecord{8, 0x80, 0, 0, 100, 4, 0xEA, 0xB0, 0x80, 'a'}));

  p = Parse(Model(true, nullptr), text, 0, true);
  ASSERT_EQ(p.records.size(), 1u);
  const LineRecord& r = p.records[0];
  ASSERT_EQ(r.size(), 54u);
  EXPECT_EQ(r[2], 0x80);
  EXPECT_EQ(r[5], 4);
  EXPECT_EQ(std::string(r.begin() + 6, r.begin() + 10), "\xEA\xB0\x80" "a");
  for (size_t i = 10; i < 54; ++i) EXPECT_EQ(r[i], 0x80) << i;
}

TEST(Parser, LimitsCutWithoutOverrunning) {
  // More pieces than a line may have: a 255-character line at 64 dots wide
  // and 8 dots a character gives 32 pieces, 20 are kept.
  ParsedLyrics p = Parse(Model(false, nullptr, 64), "[00:01:00]" + Letters(300));
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(p.records.size(), kMaxPieces);

  // A piece as wide as a 480-dot display of 3-dot characters would not fit
  // the one-byte text length: it ends at 127 UCS-2 characters.
  CurrentModel wide = Model(false, nullptr, 480);
  wide.one_byte_dot = 3;
  p = Parse(wide, "[00:01:00]" + Letters(200));
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0][5], 254);
  p = Parse(wide, "[00:01:00]" + Letters(200), 0, true);
  EXPECT_EQ(p.records[0][5], 85);

  // More records than a block may hold.
  std::string text;
  for (int i = 0; i < 1100; ++i) text += "[00:00:01]" + Letters(20) + "\n";
  p = Parse(Model(false, nullptr), text);
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(p.records.size(), kMaxRecords);
}

TEST(Parser, ProcessWideEntryUsesTheCurrentModelAndTheGivenDuration) {
  FreeCatalogue();  // the current model then has the default parameters
  // (128 dots, 8/16 dots a character, variable rows, no table).
  char display[12];
  int count = -1;
  std::vector<LineRecord> records;
  int32_t bytes =
      ParseSyncedLyrics("[00:10:00]" + Letters(40), display, sizeof display, count, records, false, 9000);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Times(ParsedLyrics{records, bytes, "", false}, false),
            (std::vector<int32_t>{1000, 1000, 6334}));
  // The display text is cut to the buffer, keeping a terminating zero.
  EXPECT_EQ(std::string(display), Letters(11));
}

}  // namespace
}  // namespace zef
