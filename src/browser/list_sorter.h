// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "browser/music_list_row.h"

namespace zef {

// How a column sorts: by the integer its text begins with (as a decimal
// conversion reads it: "12 KB" is 12, "VBR, 03:12" is 0), or by its text
// without regard to case.
enum class SortKind { kNumber = 0, kText = 1 };

// The sort state of the music list: the sort column and, per column, its
// sort kind and the direction its next click sorts in.
class ListSortState {
 public:
  // Folder list columns: "Size" sorts by number, the others by text; every
  // column's next click sorts ascending.
  static ListSortState ForFolderList();
  // Drive and network lists: one text column.
  static ListSortState ForSingleColumn(int columns);

  int SortColumn() const { return column_; }
  bool Ascending() const { return ascending_; }
  SortKind KindOf(int column) const;

  // Picks the direction for a sort by `column`: a click on the sort column
  // (keep false) sorts in that column's next direction; a click on another
  // column makes it the sort column, ascending; keep (a new listing) sorts
  // the sort column in its current direction. Then the column's next
  // direction becomes the opposite. Returns false for a column that does not
  // exist.
  bool Choose(int column, bool keep);

 private:
  std::vector<SortKind> kinds_;
  std::vector<bool> next_ascending_;
  int column_ = 0;
  bool ascending_ = true;
};

// Sorts the rows by `column` in the given direction, folders (and the other
// rows that are not music files) first, each group in sorted order. Rows
// with equal keys keep their order by name. Returns where each row came
// from: the row now at position i was at position result[i].
std::vector<size_t> SortRows(std::vector<MusicListRow>& rows, int column, bool ascending, SortKind kind);

// The key a text column sorts by: the text with its letters folded to lower
// case, so that keys compare without regard to case by their bytes. UTF-8
// letters of the Latin, Greek and Cyrillic alphabets are folded; other
// bytes, including bytes that are not UTF-8, are kept as they are.
std::string FoldCase(std::string_view text);

// The integer a text begins with, as a decimal conversion reads it: leading
// blanks, a sign and digits; 0 when there are none.
long long LeadingNumber(std::string_view text);

}  // namespace zef
