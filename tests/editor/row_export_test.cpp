// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/row_export.h"

#include <gtest/gtest.h>

#include "editor/lyrics_layout.h"
#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"
#include "support/temp_dir.h"
#include "zef/block_encoder.h"

namespace zef {
namespace {

const std::string kMark(kBreakMark);
const std::string kGa = "\xB0\xA1";  // a Hangul syllable: two bytes, 16 dots in the test table

// ASCII 8 dots, "~" 0 dots (not shown), everything else 16 dots.
std::vector<uint8_t> TableBytes() {
  std::vector<uint8_t> bytes(WidthTable::kHeaderSize + 65536, 16);
  for (int c = 0x20; c < 0x7F; ++c) bytes[WidthTable::kHeaderSize + c] = 8;
  bytes[WidthTable::kHeaderSize + '~'] = 0;
  return bytes;
}

CurrentModel Model(bool fixed, bool table, int width = 128) {
  CurrentModel m;
  m.name = "TEST";
  m.display_width = width;
  m.version_hi = fixed ? 0 : 1;
  m.version_lo = fixed ? 9 : 0;
  if (table) m.width_table = std::make_shared<const WidthTable>(TableBytes());
  return m;
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The display rows the parser makes of a text, without trailing blanks.
std::vector<std::string> DisplayRows(const CurrentModel& model, const std::string& text) {
  ParsedLyrics parsed = SyncedLyricsParser(model, AnsiCodePage(), 100000).Parse(text, false);
  std::vector<std::string> rows;
  std::string_view rest = parsed.display_text;
  for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(end + 2)) {
    std::string row(rest.substr(0, end));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

TEST(ExportText, WritesSyncedRowsInGridOrder) {
  const std::vector<EditorRow> rows = {
      {"00:01:00", "a" + kMark + "b", true},
      {"", "typed, never synced", false},
      {"00:03:00", "", true},         // the tag alone
      {"1:02:03", "bad time", true},  // not the editor form: 00:00:00
      {"00:00:50", "earlier", true},  // not sorted
      {"00:04:00", "unsynced", false},
  };
  EXPECT_EQ(ExportText(rows, Model(false, false)),
            "[00:01:00]a               b\r\n"
            "[00:03:00]\r\n"
            "[00:00:00]bad time\r\n"
            "[00:00:50]earlier\r\n");
  EXPECT_EQ(ExportText({{"00:01:00", "a", false}}, Model(false, false)), "");
  EXPECT_EQ(ExportText({}, Model(false, false)), "");
}

TEST(ExportText, FindsBreakMarksOnlyBetweenCharacters) {
  // B0 A1 E9 A1: two double-byte characters whose middle bytes read A1 E9.
  const std::string lyric = "\xB0\xA1\xE9\xA1";
  EXPECT_EQ(ExportText({{"00:01:00", lyric, true}}, Model(false, false)), "[00:01:00]" + lyric + "\r\n");
}

TEST(LyricsLayout, WithoutTablePadsPiecesToTheRow) {
  const CurrentModel model = Model(false, false);  // 16 characters a row
  struct Case {
    std::string text;
    std::string laid_out;
  } cases[] = {
      {"short", "short"},
      {"  sixteen bytes!", "  sixteen bytes!"},
      {"a\r\nb", "a" + std::string(15, ' ') + "b"},
      {std::string(16, 'a') + "\r\nb", std::string(16, 'a') + "b"},  // the break falls on the row end
      {std::string(16, 'a') + " bb", std::string(16, 'a') + "bb"},   // a blank on a row boundary is dropped
      {"a\r\n\r\nb", "a" + std::string(15, ' ') + "b"},              // a second break starts a row: dropped
      {Repeat(kGa, 7) + "a" + kGa + "\r\nb", Repeat(kGa, 7) + "a" + kGa + std::string(14, ' ') + "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(LayOutLyric(c.text, model, AnsiCodePage()), c.laid_out) << c.text;
}

TEST(LyricsLayout, WithTableTurnsZeroWidthCharactersIntoBlanks) {
  EXPECT_EQ(LayOutLyric("a~b", Model(false, true), AnsiCodePage()), "a b");
  EXPECT_EQ(LayOutLyric("a\r\nb", Model(false, true), AnsiCodePage()), "a" + std::string(15, ' ') + "b");
  EXPECT_EQ(LayOutLyric(kGa + "\r\nb", Model(false, true), AnsiCodePage()), kGa + std::string(14, ' ') + "b");
  // Only a break right after a row its characters filled is skipped.
  EXPECT_EQ(LayOutLyric("a\r\n\r\nb", Model(false, true), AnsiCodePage()), "a" + std::string(31, ' ') + "b");
  EXPECT_EQ(LayOutLyric(std::string(16, 'a') + "\r\n\r\nb", Model(false, true), AnsiCodePage()),
            std::string(16, 'a') + std::string(16, ' ') + "b");
}

// Whatever the model, the parser starts a display row where each mark stood.
class BreaksBecomeRows : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(BreaksBecomeRows, ForEveryModelKind) {
  auto [fixed, table] = GetParam();
  const CurrentModel model = Model(fixed, table);
  struct Case {
    std::string lyric;
    std::vector<std::string> rows;
  } cases[] = {
      {"a" + kMark + "b", {"a", "b"}},
      // Without a table a second break is dropped, and the fixed-row parser
      // skips the blanks that would fill an empty row.
      {"a" + kMark + kMark + "b", table && !fixed ? std::vector<std::string>{"a", "", "b"}
                                                  : std::vector<std::string>{"a", "b"}},
      {std::string(16, 'a') + kMark + kMark + "b", table && !fixed
                                                      ? std::vector<std::string>{std::string(16, 'a'), "", "b"}
                                                      : std::vector<std::string>{std::string(16, 'a'), "b"}},
      {std::string(16, 'a') + kMark + "b", {std::string(16, 'a'), "b"}},
      // A double-byte character that does not fit the first row moves on,
      // and the next row is filled from it.
      {Repeat(kGa, 7) + "a" + kGa + kMark + "b", {Repeat(kGa, 7) + "a", kGa, "b"}},
      {std::string(15, 'a') + kGa + kMark + "b", {std::string(15, 'a'), kGa, "b"}},
      {"one" + kMark + kGa + " two" + kMark + "three", {"one", kGa + " two", "three"}},
  };
  for (const Case& c : cases) {
    const std::string text = ExportText({{"00:01:00", c.lyric, true}}, model);
    EXPECT_EQ(DisplayRows(model, text), c.rows) << text;
  }
}

TEST(BreaksBecomeRows, FixedRowsOfMoreBytesThanSlots) {
  // 160 / 8 = 20 bytes a row, at most 16 characters.
  const CurrentModel model = Model(true, false, 160);
  struct Case {
    std::string lyric;
    std::vector<std::string> rows;
  } cases[] = {
      {Repeat(kGa, 12) + kMark + "b", {Repeat(kGa, 10), Repeat(kGa, 2), "b"}},
      {std::string(17, 'a') + kMark + "b", {std::string(16, 'a'), "a", "b"}},
      {"a" + kMark + "b", {"a", "b"}},
  };
  for (const Case& c : cases) {
    const std::string text = ExportText({{"00:01:00", c.lyric, true}}, model);
    EXPECT_EQ(DisplayRows(model, text), c.rows) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, BreaksBecomeRows, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST(LyricsLayout, RefusesLayoutsPastItsBoundsAndKeepsTheText) {
  struct Case {
    bool table;
    size_t pieces;  // each "x" and a mark, then a final "y"
    bool laid_out;
  } cases[] = {
      {false, 31, true},   // 31 * 16 + 1 = 497 bytes
      {false, 32, false},  // 513 bytes
      {true, 12, true},    // 12 * 16 + 1 = 193 characters
      {true, 13, false},   // 209 characters
  };
  for (const Case& c : cases) {
    const CurrentModel model = Model(false, c.table);
    const std::string lyric = Repeat("x" + kMark, c.pieces) + "y";
    size_t refused = 99;
    const std::string text = ExportText({{"00:01:00", lyric, true}}, model, AnsiCodePage(), &refused);
    EXPECT_EQ(refused, c.laid_out ? 0u : 1u) << c.pieces;
    if (c.laid_out) {
      EXPECT_EQ(text, "[00:01:00]" + Repeat("x" + std::string(15, ' '), c.pieces) + "y\r\n") << c.pieces;
    } else {
      // Without the layout the breaks go, and every character stays.
      EXPECT_EQ(text, "[00:01:00]" + std::string(c.pieces, 'x') + "y\r\n") << c.pieces;
    }
  }
}

TEST(RowsFromBlock, JoinsContinuationsWithTheBreakMark) {
  DecodedBlock block;
  block.records = {
      {kContinuation, 50, "orphan", -1}, {kLineStart, 100, "a  \r\n", 2}, {kContinuation, 150, "b\r\n", -1},
      {kContinuation, 170, "c", -1},     {kLineStart, 366345, " ", 0},
  };
  const std::vector<EditorRow> want = {
      {"00:00:50", "orphan", true},
      {"00:01:00", "a" + kMark + "b" + kMark + "c", true},
      {"61:03:45", "", true},
  };
  EXPECT_EQ(RowsFromBlock(block), want);
}

// Rows -> synced lyrics text -> records -> block -> records -> rows.
class EditorRoundTrip : public ::testing::TestWithParam<std::tuple<bool, bool, bool>> {};

TEST_P(EditorRoundTrip, GivesTheRowsBack) {
  auto [fixed, table, high_bit] = GetParam();
  test::TempDir dir;
  const std::vector<uint8_t> widths = TableBytes();
  dir.Write("widths.bin", std::string(widths.begin(), widths.end()));
  std::string ini = "[EDITORM]\nName=EDITORM\n";
  ini += fixed ? "HiVersion=0\nLoVersion=9\n" : "HiVersion=1\nLoVersion=2\n";
  if (table) ini += "UnicodeInfoFile=widths.bin\n";
  ModelCatalogue catalogue;
  ASSERT_EQ(catalogue.Load(dir.Write("PlayerInfos.ini", ini)), 1);
  const CurrentModel& model = catalogue.Current();
  ASSERT_EQ(model.width_table != nullptr, table);

  const std::vector<EditorRow> rows = {
      {"00:01:00", "a" + kMark + "b", true},
      {"00:02:50", kGa + " x" + kMark + "y", true},
      {"00:04:00", "plain", true},
      {"61:00:99", "one" + kMark + "two" + kMark + "three", true},
  };
  const std::string text = ExportText(rows, model);
  ParsedLyrics parsed = SyncedLyricsParser(model, AnsiCodePage(), 400000).Parse(text, high_bit);
  ASSERT_FALSE(parsed.cut);
  BlockParams params = BlockParams::From(model, 128);
  std::vector<uint8_t> block =
      high_bit ? EncodeHighBitBlock(parsed.records, parsed.record_bytes, params, BlockKey::Draw())
               : EncodePlainBlock(parsed.records, parsed.record_bytes, params, BlockKey::Draw());
  auto decoded =
      DecodeBlock(block, high_bit ? BlockForm::kHighBit : BlockForm::kPlain, catalogue, AnsiCodePage());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(RowsFromBlock(*decoded), rows) << text;
}

INSTANTIATE_TEST_SUITE_P(Families, EditorRoundTrip,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool()));

}  // namespace
}  // namespace zef
