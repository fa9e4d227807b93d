// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/list_sorter.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

// Builds a file row through MusicFileRow, then overwrites column 1 with the marking and column 3
// with the time. The defaults "NO" and "00:10" keep every row equal in those columns unless a test
// sets them.
MusicListRow File(const char* name, uint64_t size, const char* marking = "NO", const char* time = "00:10") {
  MusicListRow r = MusicFileRow(name, size);
  r.columns[1] = marking;
  r.columns[3] = time;
  return r;
}

// Collects each row's Name() in row order, so a whole sort result can be compared as one vector.
std::vector<std::string> Names(const std::vector<MusicListRow>& rows) {
  std::vector<std::string> names;
  for (const MusicListRow& r : rows) names.push_back(r.Name());
  return names;
}

using Names_ = std::vector<std::string>;

// Folders stay ahead of files whichever way a column turns; only the order inside each group
// reverses. Letter case is ignored, so "B.wma" falls between "a.MP3" and "c.ogg" in both
// directions.
TEST(ListSorter, FoldersFirstInBothDirections) {
  std::vector<MusicListRow> rows = {File("c.ogg", 5000), FolderRow("zeta"), File("a.MP3", 900),
                                    FolderRow("Alpha"), File("B.wma", 70000)};
  SortRows(rows, 0, true, SortKind::kText);
  EXPECT_EQ(Names(rows), (Names_{"Alpha", "zeta", "a.MP3", "B.wma", "c.ogg"}));
  SortRows(rows, 0, false, SortKind::kText);
  EXPECT_EQ(Names(rows), (Names_{"zeta", "Alpha", "c.ogg", "B.wma", "a.MP3"}));
  // Sizes sort by number ("70 KB" after "5 KB"), not by text.
  SortRows(rows, 2, true, SortKind::kNumber);
  // Ascending by size gives a.MP3 (900), c.ogg (5000), B.wma (70000). The folders still turn with
  // the direction ("zeta" first when descending), which matches ordering them by name.
  EXPECT_EQ(Names(rows), (Names_{"Alpha", "zeta", "a.MP3", "c.ogg", "B.wma"}));
  SortRows(rows, 2, false, SortKind::kNumber);
  EXPECT_EQ(Names(rows), (Names_{"zeta", "Alpha", "B.wma", "c.ogg", "a.MP3"}));
}

TEST(ListSorter, TextColumnsIgnoreCaseAndTiesGoByName) {
  std::vector<MusicListRow> rows = {File("b.mp3", 1, "NO"), File("a.mp3", 1, "MODEL1"),
                                    File("c.mp3", 1, "NO"), File("d.mp3", 1, "model1")};
  SortRows(rows, 1, true, SortKind::kText);
  // "MODEL1" and "model1" are equal once folded, so the tie goes by name: a.mp3 before d.mp3. Both
  // come ahead of the two "NO" rows, which are themselves ordered b then c by name.
  EXPECT_EQ(Names(rows), (Names_{"a.mp3", "d.mp3", "b.mp3", "c.mp3"}));
}

TEST(ListSorter, FoldsLettersBeyondAscii) {
  // Folding reaches Latin, Greek and Cyrillic capitals, not just A to Z, and keeps the result in
  // UTF-8.
  EXPECT_EQ(FoldCase("ÉCLAIR Ωmega ЖУК"), "éclair ωmega жук");
  EXPECT_EQ(FoldCase("ŸŁ"), "ÿł");
  // Bytes that are not UTF-8 are kept as they are.
  EXPECT_EQ(FoldCase("A\xff\xc3"), "a\xff\xc3");
  std::vector<MusicListRow> rows = {File("éte.mp3", 1), File("Ecole.mp3", 1), File("Étoile.mp3", 1)};
  SortRows(rows, 0, true, SortKind::kText);
  // Folded, the names read "ecole", "éte" and "étoile". The plain e sorts first, and the two names
  // starting with é then differ at their third letter, e before o.
  EXPECT_EQ(Names(rows), (Names_{"Ecole.mp3", "éte.mp3", "Étoile.mp3"}));
}

TEST(ListSorter, LeadingNumberReadsLikeADecimalConversion) {
  // LeadingNumber skips leading spaces, takes an optional sign and reads digits up to the first
  // non-digit. Text with no leading digits, or empty text, gives 0.
  EXPECT_EQ(LeadingNumber("12 KB"), 12);
  EXPECT_EQ(LeadingNumber("  -7x"), -7);
  EXPECT_EQ(LeadingNumber("VBR, 03:12"), 0);
  EXPECT_EQ(LeadingNumber(""), 0);
  EXPECT_GT(LeadingNumber("99999999999999999999999 KB"), 0);  // capped, not overflowed
}

// ForFolderList fixes a SortKind for each column (the size column is numeric). Choose's second
// argument marks a fresh listing, which keeps the current direction instead of turning it.
TEST(ListSortState, ClickingAColumnTwiceTurnsItsDirection) {
  ListSortState s = ListSortState::ForFolderList();
  EXPECT_EQ(s.KindOf(2), SortKind::kNumber);
  EXPECT_EQ(s.KindOf(0), SortKind::kText);
  // Choose returns true when it accepts the column; choosing a column other than the current one
  // starts it ascending.
  ASSERT_TRUE(s.Choose(2, false));  // "Size": another column, ascending
  EXPECT_EQ(s.SortColumn(), 2);
  EXPECT_TRUE(s.Ascending());
  s.Choose(2, false);
  EXPECT_FALSE(s.Ascending());
  s.Choose(2, true);  // a new listing keeps the direction
  EXPECT_FALSE(s.Ascending());
  s.Choose(2, false);
  EXPECT_TRUE(s.Ascending());
  s.Choose(0, false);  // another column starts ascending
  EXPECT_EQ(s.SortColumn(), 0);
  EXPECT_TRUE(s.Ascending());
  // Choose refuses column 4 on the folder list, and a single-column state refuses column 1.
  EXPECT_FALSE(s.Choose(4, false));
  EXPECT_FALSE(ListSortState::ForSingleColumn(1).Choose(1, false));
}

}  // namespace
}  // namespace zef
