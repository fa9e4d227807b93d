// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_row.h"

namespace zef {

// Told about every change of a SyncRows, before and after it, so that a
// view over the rows can follow (a Qt item model calls its begin and end
// functions from here).
class SyncRowsObserver {
 public:
  virtual ~SyncRowsObserver() = default;
  virtual void BeforeReset() {}
  virtual void AfterReset() {}
  virtual void BeforeInsert(int /*at*/, int /*count*/) {}
  virtual void AfterInsert() {}
  virtual void BeforeRemove(int /*first*/, int /*last*/) {}
  virtual void AfterRemove() {}
  // Rows `first` .. `last` (inclusive) changed their cells.
  virtual void Changed(int /*first*/, int /*last*/) {}
};

// The rows of the sync editor's grid and the rules that change them. Rows
// are counted from 0 here (the grid's first row under its header).
//
// Times are read as the editor reads its time cells (ParseEditorTime): a
// text that is not in the editor form counts as 00:00:00, except where a
// rule says otherwise. The editor's times run from 00:00:00 to 99:59:99
// (kEditorTimeMax): that is also the bound where no row below gives one.
class SyncRows {
 public:
  void SetObserver(SyncRowsObserver* observer) { observer_ = observer; }

  const std::vector<EditorRow>& Rows() const { return rows_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  const EditorRow& At(int row) const { return rows_[row]; }

  // Typing into a cell; the synced flag stays as it is.
  void SetTimeText(int row, std::string text);
  void SetLyric(int row, std::string lyric);
  // Replaces the whole row.
  void SetRow(int row, EditorRow value);
  // Clears a time cell and the row's synced flag (Del on a time cell).
  void ClearTime(int row);
  void ClearLyric(int row);

  // Removes every row.
  void Clear();
  // Every row replaced by `rows`.
  void Assign(std::vector<EditorRow> rows);
  // Appends empty rows until there are `count`.
  void EnsureCount(int count);
  void InsertRow(int at, EditorRow value = {});
  void RemoveRow(int row);
  // Removes `rows` (any order, duplicates allowed), from the bottom up.
  void RemoveRows(std::vector<int> rows);

  // Set Time: the row that receives the time `t`, or nullopt. The time of
  // a row is its time cell (a text not in the editor form counts as
  // 00:00:00 for the first row and as kEditorTimeMax for any other); the
  // next time after a row is the time of the nearest row below whose time
  // cell is not empty (kEditorTimeMax when none); the rows looked at end
  // with the last row whose lyric is not empty.
  // - No time cell holds anything: the first row.
  // - Otherwise, for each row r from the first down to the last lyric row:
  //   for the first row only, when t is before the next time after it and
  //   its time cell is empty, the first row; when the time of r is before
  //   t and t is before the next time after r, row r + 1 if its time cell
  //   is empty, else no row at all.
  // So each press fills the first empty time cell after the last line that
  // starts before t, and never overwrites a time. The row returned may be
  // one past the last row; SetTime appends it.
  std::optional<int> SetTimeTarget(int32_t t) const;
  // Writes `t` into the target row's time cell and sets its synced flag;
  // the row written, or nullopt when there is none.
  std::optional<int> SetTime(int32_t t);

  // The time of the nearest row above `row` (below it) whose time cell is
  // not empty, read as a time: the bounds of a row's time.
  // 00:00:00 (kEditorTimeMax) when there is none.
  int32_t LowerBound(int row) const;
  int32_t UpperBound(int row) const;

  // Decrease Time: each of `rows` that is synced, from the top down, moves
  // `step` earlier, never before its lower bound. Increase Time: the same
  // from the bottom up, `step` later, never after its upper bound. Rows
  // are handled in the direction of the move, so a block keeps its order.
  void DecreaseTimes(const std::vector<int>& rows, int32_t step);
  void IncreaseTimes(const std::vector<int>& rows, int32_t step);

  // The time to play from for a double click on `row`'s time: nullopt for
  // an empty time cell.
  std::optional<int32_t> PlayTime(int row) const;

  // The sync move in the editor: every time cell that is not empty moves by
  // `delta` centiseconds, held to 00:00:00 .. kEditorTimeMax.
  void ShiftTimes(int32_t delta);

  // Typed lyrics: every row removed, then line k into row k's lyric, with
  // neither time nor synced flag.
  void PutTypedLines(const std::vector<std::string>& lines);
  // An import: lyric k into row k and time k into row k's time cell (the
  // synced flag set on every row given a time); rows past the import keep
  // what they hold. Rows are added first when there are more lyrics than
  // rows.
  void PutImport(const std::vector<std::string>& times, const std::vector<std::string>& lyrics);

  // The rows the grid shows after the last lyric or time: one past the
  // last row that holds anything (0 for an empty grid).
  int UsedCount() const;

 private:
  int32_t TimeOf(int row) const;
  void Notify(int first, int last);

  std::vector<EditorRow> rows_;
  SyncRowsObserver* observer_ = nullptr;
};

}  // namespace zef
