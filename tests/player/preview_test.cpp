// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_encoder.h"

namespace zef {
namespace {

// What the display was told, and how often.
struct RecordingDisplay : PreviewDisplay {
  DisplayShape shape;
  DisplayRows rows;
  // Counts of calls, so a test can see how often the preview reshaped or redrew the display.
  int shapes = 0;
  int shows = 0;
  void SetShape(const DisplayShape& s) override {
    shape = s;
    // A new shape empties the rows, so rows from before a reshape cannot pass for rows shown after
    // it.
    rows = {};
    ++shapes;
  }
  void ShowRows(const DisplayRows& r) override {
    rows = r;
    ++shows;
  }
};

struct Piece {
  uint8_t kind;  // 8 line start, 7 continuation
  int32_t time_cs;
  std::u16string text;
};

// A plain block of `pieces` for MODEL1 with `lines` display lines.
std::vector<uint8_t> Block(const std::vector<Piece>& pieces, int lines, int width = 128) {
  std::vector<LineRecord> records;
  for (const Piece& p : pieces) records.push_back(MakeVariableRecord(p.kind, p.time_cs, p.text));
  // The model name, versions and width match the one catalogue entry SetUp writes; only the number
  // of display lines varies per case.
  BlockParams params;
  params.model_name = "MODEL1";
  params.version_hi = 1;
  params.version_lo = 2;
  params.display_width = width;
  params.display_lines = lines;
  return EncodePlainBlock(records, test::RecordBytes(records), params, BlockKey{0x41, 0x9C, 0x77});
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The catalogue holds just MODEL1: 128 dots wide, 3 lines, 6 dots per one-byte character;
    // LoadCatalogue returns how many models it read.
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nWidthsDot=128\nDisplayLines=3\nOneByteDot=6\n"
                                      "TwoByteDot=12\nHiVersion=1\nLoVersion=2\n")),
              1);
  }
  void TearDown() override { FreeCatalogue(); }

  test::TempDir dir;
  RecordingDisplay display;
  RecordingMessageSink sink;
  Preview preview{display, sink};
};

// No record index is negative, so this value means the step does not check Next().
constexpr int kAny = -100;

// One step of a song: a tick at `at` seconds and the rows shown after it
// (row 0 first, trailing empty rows left out), or a jump ('s': to whole
// seconds, 'p': the player reports a position) and N after it.
struct Step {
  char op;
  double at;
  std::vector<std::string> rows;
  // Lines().Next() expected after the step, or kAny to skip the check.
  int next = kAny;
};

struct SongCase {
  const char* name;
  std::vector<Piece> pieces;
  int lines;
  // Expected Lines().Bound() right after the block is loaded and started.
  int bound;
  std::vector<Step> steps;
};

// Piece times are in centiseconds while ticks are in seconds; in the first case a tick at 0.5 s is
// before "line one" at 100 cs, so no row shows and Next stays 0, and at 1.0 s the line shows and
// Next becomes 1.
TEST_F(PreviewTest, RowsFollowTheBlockTimes) {
  const std::vector<Piece> two_lines = {{8, 100, u"line one"}, {8, 200, u"line two"}};
  const std::vector<Piece> four_lines = {
      {8, 100, u"one"}, {8, 200, u"two"}, {8, 300, u"three"}, {8, 400, u"four"}};
  const SongCase cases[] = {
      {"two lines of one piece each",
       two_lines,
       2,
       1,
       {{'t', 0.5, {}, 0},
        {'t', 1.0, {"line one"}, 1},
        {'t', 1.5, {"line one"}, 1},
        {'t', 2.0, {"line two"}, 2}}},
      {"a line of three pieces on two rows",
       {{8, 100, u"p1"}, {7, 150, u"p2"}, {7, 200, u"p3"}},
       2,
       2,
       {{'t', 1.0, {"p1", "p2"}, 2}, {'t', 1.5, {"p1", "p2"}, 2}, {'t', 2.0, {"p2", "p3"}, 3}}},
      {"a line of three rows' worth on three rows shows at once",
       {{8, 100, u"a1"}, {7, 100, u"a2"}, {7, 100, u"a3"}, {8, 300, u"b"}},
       3,
       3,
       {{'t', 1.0, {"a1", "a2", "a3"}, 3}, {'t', 3.0, {"b"}, 4}}},
      // The line after a long line still shows, near the end as elsewhere.
      {"a long line, then the last line",
       {{8, 100, u"a1"}, {7, 150, u"a2"}, {7, 200, u"a3"}, {8, 300, u"b"}},
       2,
       3,
       {{'t', 1.0, {"a1", "a2"}}, {'t', 2.0, {"a2", "a3"}}, {'t', 3.0, {"b"}, 4}}},
      // Every piece of a last line longer than two pages shows.
      {"a last line of five pieces on two rows",
       {{8, 100, u"p1"}, {7, 200, u"p2"}, {7, 300, u"p3"}, {7, 400, u"p4"}, {7, 500, u"p5"}},
       2,
       2,
       {{'t', 1.0, {"p1", "p2"}, 2}, {'t', 3.0, {"p3", "p4"}, 4}, {'t', 5.0, {"p4", "p5"}, 5}}},
      {"seeking back to 0 s",
       two_lines,
       2,
       1,
       {{'t', 2.0, {"line one"}},
        {'t', 2.1, {"line two"}},
        {'s', 0, {}, 0},
        {'t', 0.2, {}, 0},
        {'t', 1.0, {"line one"}}}},
      {"seeking forward shows the line current there",
       four_lines,
       2,
       3,
       {{'t', 1.0, {"one"}},
        {'s', 3, {}, 1},
        {'p', 3.5, {}, 2},
        {'t', 3.5, {"three"}, 3},
        {'t', 4.0, {"four"}, 4}}},
      {"seeking past the last line goes to the bound",
       four_lines,
       2,
       3,
       {{'s', 9, {}, 3}, {'t', 9.0, {"four"}, 4}, {'p', 9.5, {}, 4}}},
      {"a seek between lines shows nothing until the first",
       four_lines,
       2,
       3,
       {{'t', 4.0, {"one"}}, {'s', 0, {}, 0}, {'p', 0.5, {}, 0}, {'t', 0.5, {}, 0}}},
      {"a block of one record",
       {{8, 50, u"only"}},
       3,
       0,
       {{'t', 0.4, {}, 0},
        {'t', 0.5, {"only"}, 1},
        {'t', 9.0, {"only"}, 1},
        {'s', 7, {}, 0},
        {'t', 7.0, {"only"}, 1}}},
      {"an empty block",
       {},
       2,
       0,
       {{'t', 1.0, {}, 0}, {'s', 3, {}, 0}, {'p', 3.0, {}, 0}, {'t', 3.0, {}, 0}}},
  };
  for (const SongCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> block = Block(c.pieces, c.lines);
    // One preview is reused across all cases, so each load must replace whatever the previous case
    // left.
    ASSERT_EQ(preview.LoadBlock(block, BlockForm::kPlain), true);
    preview.Start(1000);
    EXPECT_EQ(preview.Lines().Bound(), c.bound);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(std::string(1, step.op) + " " + std::to_string(step.at));
      if (step.op == 't') {
        preview.Tick(step.at, 1000, false);
        EXPECT_EQ(preview.Rows().texts, step.rows);
        // Each tick must also push its rows to the display, not only keep them in Rows().
        EXPECT_EQ(display.rows.texts, step.rows);
      } else if (step.op == 's') {
        // SeekToSeconds takes whole seconds, so the step's time is cast to int.
        preview.SeekToSeconds(static_cast<int>(step.at));
      } else {
        // A 'p' step reports a player position without a tick, so no rows are checked, only Next.
        preview.OnPositionChange(step.at);
      }
      if (step.next != kAny) EXPECT_EQ(preview.Lines().Next(), step.next);
    }
  }
}

// With n pieces, L display lines and the last line start at index s, the bound is s + L when s < n
// - L, otherwise s; for {8, 8, 7, 7, 7} on 2 lines s = 1 and n - L = 3, so the bound is 3.
TEST_F(PreviewTest, TheBoundIsTheLastLineStartOrOnePageIntoIt) {
  struct Case {
    std::vector<uint8_t> kinds;
    int lines;
    int bound;
  } cases[] = {
      {{8, 8}, 2, 1},           // the last line fits its page
      {{8, 7, 7}, 2, 2},        // s = 0 < n − L = 1
      {{8, 8, 7, 7, 7}, 2, 3},  // s = 1 < 3
      {{8, 7, 8, 7}, 2, 2},     // s = 2, not below n − L
      {{7, 7}, 2, 0},           // no line start
  };
  for (const Case& c : cases) {
    std::vector<Piece> pieces;
    // Each piece sits 100 cs after the previous one, from 0, so the times rise with the index.
    for (uint8_t kind : c.kinds) pieces.push_back({kind, 100 * static_cast<int32_t>(pieces.size()), u"x"});
    ASSERT_TRUE(preview.LoadBlock(Block(pieces, c.lines), BlockForm::kPlain));
    EXPECT_EQ(preview.Lines().Bound(), c.bound) << testing::PrintToString(c.kinds);
  }
}

TEST_F(PreviewTest, GroupFlagsCountTheContinuations) {
  ASSERT_TRUE(preview.LoadBlock(Block({{8, 0, u"a"}, {7, 0, u"b"}, {7, 0, u"c"}, {8, 10, u"d"}}, 3),
                                BlockForm::kPlain));
  std::vector<int> groups;
  for (const PreviewRecord& r : preview.Lines().Records()) groups.push_back(r.group);
  // A line start holds how many continuations follow it and each continuation holds -1: "a" has
  // "b" and "c" after it (2), "d" has none (0).
  EXPECT_EQ(groups, (std::vector<int>{2, -1, -1, 0}));
}

}  // namespace
}  // namespace zef
