// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_rows.h"

#include <gtest/gtest.h>

#include "editor/editor_time.h"

namespace zef {
namespace {

// Rows from "time|lyric" texts; a row with a time is synced.
SyncRows Make(std::initializer_list<const char*> cells) {
  // The text before the first '|' is the time and the rest is the lyric. A cell without '|' gets
  // npos, so it is both time and lyric, because npos + 1 wraps to 0.
  std::vector<EditorRow> rows;
  for (std::string cell : cells) {
    const size_t bar = cell.find('|');
    std::string time = cell.substr(0, bar);
    rows.push_back({time, cell.substr(bar + 1), !time.empty()});
  }
  SyncRows out;
  out.Assign(rows);
  return out;
}

std::vector<std::string> Times(const SyncRows& rows) {
  std::vector<std::string> out;
  for (const EditorRow& row : rows.Rows()) out.push_back(row.time);
  return out;
}

// This dereferences without checking, so each text passed in must be a valid editor time.
int32_t T(const char* text) { return *ParseEditorTime(text); }

// SetTimeTarget only reports which row Space would fill. It returns nullopt when the next row
// already has a time, or when the position equals a row's time rather than coming after it. For
// rows at 5 s and 20 s, a press at 25 s targets row 3, the row after the last lyric.
TEST(SetTimeTarget, FillsTheFirstEmptyTimeAfterTheLastLineThatStarted) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> rows;
    const char* t;
    std::optional<int> target;
  } cases[] = {
      {"no time yet: the first row", {"|a", "|b", "|c"}, "00:05:10", 0},
      {"no time and no lyric: still the first row", {"|", "|"}, "00:05:10", 0},
      {"after the first line", {"00:05:10|a", "|b", "|c"}, "00:09:00", 1},
      {"the gap between two timed lines", {"00:05:00|a", "|b", "00:20:00|c", "|"}, "00:10:00", 1},
      {"after the last timed line: one past the lyrics",
       {"00:05:00|a", "|b", "00:20:00|c", "|"},
       "00:25:00",
       3},
      {"the next row has a time: nothing", {"00:05:00|a", "00:20:00|b", "|c"}, "00:10:00", std::nullopt},
      {"before the first time, first cell empty", {"|a", "00:20:00|b"}, "00:10:00", 0},
      {"before the first time, first cell timed", {"00:15:00|a", "|b"}, "00:10:00", std::nullopt},
      {"at a row's time exactly: not after it", {"00:05:00|a", "|b"}, "00:05:00", std::nullopt},
      {"a hand-typed bad time in the first row counts as 00:00:00", {"5 sec|a", "|b"}, "00:01:00", 1},
      {"a bad time below counts as the end", {"00:05:00|a", "|b", "oops|c"}, "00:30:00", 1},
      {"a bad time below is no start of its own", {"00:05:00|a", "oops|b", "|c"}, "00:30:00", std::nullopt},
      {"times but no lyric: nothing", {"00:05:00|", "|"}, "00:10:00", std::nullopt},
      {"past 60 minutes", {"59:00:00|a", "|b"}, "61:00:00", 1},
      {"the end of the form", {"00:05:00|a", "|b"}, "99:59:99", std::nullopt},
  };
  // The rows are const here, which shows that asking for the target changes no row.
  for (const Case& c : cases) {
    const SyncRows rows = Make(c.rows);
    EXPECT_EQ(rows.SetTimeTarget(T(c.t)), c.target) << c.what;
  }
}

// SetTime(510) is 5 s 10 cs, written as "00:05:10". A time of 700 falls before row 1's 900, which
// is already set, so nothing is written. 61 × 6000 = 366000 cs is written as "61:00:00", not
// folded into hours.
TEST(SetTime, WritesTheTimeAndSyncsTheRowWithoutOverwriting) {
  SyncRows rows = Make({"|a", "|b", "|c"});
  EXPECT_EQ(rows.SetTime(510), 0);
  EXPECT_EQ(rows.SetTime(900), 1);
  EXPECT_EQ(Times(rows), (std::vector<std::string>{"00:05:10", "00:09:00", ""}));
  EXPECT_TRUE(rows.At(1).synced);
  EXPECT_FALSE(rows.At(2).synced);
  // A position between two timed rows whose next row is timed: nothing.
  EXPECT_EQ(rows.SetTime(700), std::nullopt);
  EXPECT_EQ(Times(rows)[1], "00:09:00");
  // 61 minutes keep their minutes.
  EXPECT_EQ(rows.SetTime(61 * 6000), 2);
  EXPECT_EQ(rows.At(2).time, "61:00:00");
}

// A time after the last row's time appends a new row: 200 becomes "00:02:00".
TEST(SetTime, AddsTheRowOnePastTheLastWhenTheGridEndsThere) {
  SyncRows rows = Make({"00:01:00|a"});
  EXPECT_EQ(rows.SetTime(200), 1);
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.At(1).time, "00:02:00");
}

// Steps are in centiseconds and are held by the neighbouring rows' times. For example, 505 − 10 =
// 495 is raised to the row above's 499. Going down as a block, row 1 (110 → 90) stops at row 0's
// 100 and row 2 follows it to 100.
TEST(TimeSteps, DecreaseAndIncreaseStopAtTheNeighboursAndTheFormsBounds) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> rows;
    std::vector<int> selected;
    bool up;
    int32_t step;
    std::vector<std::string> times;
  } cases[] = {
      {"borrow", {"00:05:05|a"}, {0}, false, 10, {"00:04:95"}},
      {"held by the row above", {"00:04:99|a", "00:05:05|b"}, {1}, false, 10, {"00:04:99", "00:04:99"}},
      {"never below 00:00:00", {"00:00:05|a"}, {0}, false, 20, {"00:00:00"}},
      {"carry into the minutes", {"00:59:80|a"}, {0}, true, 50, {"01:00:30"}},
      {"held by the row below", {"00:10:00|a", "00:10:20|b"}, {0}, true, 50, {"00:10:20", "00:10:20"}},
      {"never past 99:59:99", {"99:59:90|a"}, {0}, true, 50, {"99:59:99"}},
      {"past an hour the minutes go on", {"59:59:90|a"}, {0}, true, 20, {"60:00:10"}},
      {"a block keeps its order going down",
       {"00:01:00|a", "00:01:10|b", "00:01:20|c"},
       {1, 2},
       false,
       20,
       {"00:01:00", "00:01:00", "00:01:00"}},
      {"a block moves together going up",
       {"00:01:00|a", "00:01:10|b", "|c"},
       {0, 1},
       true,
       20,
       {"00:01:20", "00:01:30", ""}},
      {"a hand-typed bad time reads as 00:00:00", {"bad|a"}, {0}, true, 20, {"00:00:20"}},
  };
  for (const Case& c : cases) {
    SyncRows rows = Make(c.rows);
    if (c.up) {
      rows.IncreaseTimes(c.selected, c.step);
    } else {
      rows.DecreaseTimes(c.selected, c.step);
    }
    EXPECT_EQ(Times(rows), c.times) << c.what;
  }
}

// SetTimeText writes a time without syncing the row, so IncreaseTimes leaves it alone. ClearTime
// empties the time and unsyncs the row.
TEST(TimeSteps, RowsThatWereNeverSyncedDoNotMove) {
  SyncRows rows = Make({"|a"});
  rows.SetTimeText(0, "00:01:00");  // typed: not synced
  rows.IncreaseTimes({0}, 20);
  EXPECT_EQ(rows.At(0).time, "00:01:00");
  rows.ClearTime(0);
  EXPECT_FALSE(rows.At(0).synced);
  EXPECT_EQ(rows.At(0).time, "");
}

// A junk time plays from 0 and an empty time gives nullopt. ShiftTimes(−200) takes 150 down to 0
// and rewrites junk as "00:00:00", while empty times stay empty.
TEST(SyncRows, PlayTimesShiftsImportsAndTypedLines) {
  SyncRows rows = Make({"00:01:50|a", "|b", "junk|c"});
  EXPECT_EQ(rows.PlayTime(0), 150);
  EXPECT_EQ(rows.PlayTime(1), std::nullopt);
  EXPECT_EQ(rows.PlayTime(2), 0);

  rows.ShiftTimes(-200);
  EXPECT_EQ(Times(rows), (std::vector<std::string>{"00:00:00", "", "00:00:00"}));
  rows.ShiftTimes(150);
  EXPECT_EQ(Times(rows), (std::vector<std::string>{"00:01:50", "", "00:01:50"}));

  // An import writes over the rows it reaches and keeps the rest.
  SyncRows grid = Make({"|old 1", "|old 2", "|old 3", "|old 4"});
  // The two imported lines overwrite rows 0 and 1, and the rows after them keep their old
  // contents.
  grid.PutImport({"00:01:00", "00:02:00"}, {"new 1", "new 2"});
  EXPECT_EQ(grid.At(0), (EditorRow{"00:01:00", "new 1", true}));
  EXPECT_EQ(grid.At(1), (EditorRow{"00:02:00", "new 2", true}));
  EXPECT_EQ(grid.At(3), (EditorRow{"", "old 4", false}));
  // More lines than rows: rows are added first.
  SyncRows small = Make({"|x"});
  small.PutImport({"00:01:00", "00:02:00", "00:03:00"}, {"1", "2", "3"});
  EXPECT_GE(small.Count(), 3);
  EXPECT_EQ(small.At(2).lyric, "3");

  // Typed lines replace every row, the empty one included. UsedCount gives 2 here, leaving out
  // that trailing empty line.
  grid.PutTypedLines({"a", "b", ""});
  ASSERT_EQ(grid.Count(), 3);
  EXPECT_EQ(grid.At(0), (EditorRow{"", "a", false}));
  EXPECT_EQ(grid.UsedCount(), 2);
}

TEST(SyncRows, DeletesSelectedRowsFromTheBottomUp) {
  SyncRows rows = Make({"|a", "|b", "|c", "|d"});
  // The duplicate 2 removes only one row. Removing 2 before 0 keeps the indexes valid and leaves b
  // and d.
  rows.RemoveRows({2, 0, 2});
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.At(0).lyric, "b");
  EXPECT_EQ(rows.At(1).lyric, "d");
}

}  // namespace
}  // namespace zef
