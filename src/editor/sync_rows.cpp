// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_rows.h"

#include <algorithm>

#include "editor/editor_time.h"

namespace zef {

// A single-row change reports the row as both first and last; with no observer, changes go
// unreported.
void SyncRows::Notify(int first, int last) {
  if (observer_ != nullptr) observer_->Changed(first, last);
}

void SyncRows::SetTimeText(int row, std::string text) {
  rows_[row].time = std::move(text);
  Notify(row, row);
}

void SyncRows::SetLyric(int row, std::string lyric) {
  rows_[row].lyric = std::move(lyric);
  Notify(row, row);
}

void SyncRows::SetRow(int row, EditorRow value) {
  rows_[row] = std::move(value);
  Notify(row, row);
}

void SyncRows::ClearTime(int row) {
  rows_[row].time.clear();
  // Clearing the time also drops synced, so Increase and Decrease Time skip the row afterwards.
  rows_[row].synced = false;
  Notify(row, row);
}

void SyncRows::ClearLyric(int row) { SetLyric(row, {}); }

void SyncRows::Clear() {
  // A whole-list replacement is reported as a reset, with a notice before it and one after.
  if (observer_ != nullptr) observer_->BeforeReset();
  rows_.clear();
  if (observer_ != nullptr) observer_->AfterReset();
}

void SyncRows::Assign(std::vector<EditorRow> rows) {
  if (observer_ != nullptr) observer_->BeforeReset();
  rows_ = std::move(rows);
  if (observer_ != nullptr) observer_->AfterReset();
}

void SyncRows::EnsureCount(int count) {
  // Only grows: a smaller count does nothing, and the new default rows are reported as count -
  // Count() rows inserted at the end.
  if (count <= Count()) return;
  if (observer_ != nullptr) observer_->BeforeInsert(Count(), count - Count());
  rows_.resize(count);
  if (observer_ != nullptr) observer_->AfterInsert();
}

void SyncRows::InsertRow(int at, EditorRow value) {
  // The position is clamped, so -1 inserts at the top and any value past the end appends.
  at = std::clamp(at, 0, Count());
  if (observer_ != nullptr) observer_->BeforeInsert(at, 1);
  rows_.insert(rows_.begin() + at, std::move(value));
  if (observer_ != nullptr) observer_->AfterInsert();
}

void SyncRows::RemoveRow(int row) {
  if (row < 0 || row >= Count()) return;
  if (observer_ != nullptr) observer_->BeforeRemove(row, row);
  rows_.erase(rows_.begin() + row);
  if (observer_ != nullptr) observer_->AfterRemove();
}

void SyncRows::RemoveRows(std::vector<int> rows) {
  // Removing from the highest index down keeps the lower indexes valid; duplicates are dropped so
  // no row goes twice: {2, 0, 2} removes row 2, then row 0.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) RemoveRow(*it);
}

int32_t SyncRows::TimeOf(int row) const {
  // An empty or unreadable time reads as 0 on the first row and as kEditorTimeMax on every other
  // row.
  return ParseEditorTime(rows_[row].time).value_or(row == 0 ? 0 : kEditorTimeMax);
}

int32_t SyncRows::LowerBound(int row) const {
  for (int r = row - 1; r >= 0; --r) {
    // The nearest row above that has a time bounds a decrease; rows with an empty time are
    // skipped, not read as zero.
    if (!rows_[r].time.empty()) return ReadEditorTime(rows_[r].time);
  }
  return 0;
}

int32_t SyncRows::UpperBound(int row) const {
  for (int r = row + 1; r < Count(); ++r) {
    if (!rows_[r].time.empty()) return ReadEditorTime(rows_[r].time);
  }
  return kEditorTimeMax;
}

std::optional<int> SyncRows::SetTimeTarget(int32_t t) const {
  const auto timed = [](const EditorRow& row) { return !row.time.empty(); };
  // With no times at all, Set Time goes to row 0.
  if (std::none_of(rows_.begin(), rows_.end(), timed)) return 0;
  // The next time after a row, for Set Time: a time cell that is not in
  // the editor form counts as the end (it never is the row's first row).
  const auto next_after = [this](int row) {
    for (int r = row + 1; r < Count(); ++r) {
      if (!rows_[r].time.empty()) return TimeOf(r);
    }
    return kEditorTimeMax;
  };
  // The search ends at the last row with a lyric, so the target is at most one row past it; with
  // no lyric and some times nothing is written.
  int last_lyric = -1;
  for (int r = 0; r < Count(); ++r) {
    if (!rows_[r].lyric.empty()) last_lyric = r;
  }
  for (int r = 0; r <= last_lyric; ++r) {
    const int32_t next = next_after(r);
    // Row 0 is the target while its time is empty and t comes before the first time below it.
    if (r == 0 && t < next && rows_[0].time.empty()) return 0;
    // Example: times 1000 on row 0, none on row 1 and 3000 on row 2 with t = 2000 give row 1; a
    // target row that already has a time writes nothing, so Set Time never overwrites.
    if (TimeOf(r) < t && t < next) {
      if (r + 1 < Count() && !rows_[r + 1].time.empty()) return std::nullopt;
      return r + 1;
    }
  }
  return std::nullopt;
}

std::optional<int> SyncRows::SetTime(int32_t t) {
  std::optional<int> target = SetTimeTarget(t);
  if (!target) return std::nullopt;
  // The target may be one past the last row; EnsureCount adds that row first.
  EnsureCount(*target + 1);
  rows_[*target].time = FormatEditorTime(t);
  rows_[*target].synced = true;
  Notify(*target, *target);
  return target;
}

void SyncRows::DecreaseTimes(const std::vector<int>& rows, int32_t step) {
  std::vector<int> order(rows);
  // Top to bottom, so each row is bounded by the time of the row above it as already lowered in
  // this pass.
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  for (int r : order) {
    // Only synced rows move: imported rows and rows set by Set Time are synced, typed lines and
    // cleared times are not.
    if (r < 0 || r >= Count() || !rows_[r].synced) continue;
    rows_[r].time = FormatEditorTime(StepTimeDown(ReadEditorTime(rows_[r].time), step, LowerBound(r)));
    Notify(r, r);
  }
}

void SyncRows::IncreaseTimes(const std::vector<int>& rows, int32_t step) {
  std::vector<int> order(rows);
  // Bottom to top, so each row is bounded by the time of the row below it as already raised in
  // this pass.
  std::sort(order.begin(), order.end(), std::greater<>());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  for (int r : order) {
    if (r < 0 || r >= Count() || !rows_[r].synced) continue;
    rows_[r].time = FormatEditorTime(StepTimeUp(ReadEditorTime(rows_[r].time), step, UpperBound(r)));
    Notify(r, r);
  }
}

std::optional<int32_t> SyncRows::PlayTime(int row) const {
  if (row < 0 || row >= Count() || rows_[row].time.empty()) return std::nullopt;
  return ReadEditorTime(rows_[row].time);
}

void SyncRows::ShiftTimes(int32_t delta) {
  for (int r = 0; r < Count(); ++r) {
    if (rows_[r].time.empty()) continue;
    // Summed in 64 bits and clamped to 0 .. kEditorTimeMax, so a large shift piles times at either
    // end instead of wrapping.
    const int64_t moved = int64_t{ReadEditorTime(rows_[r].time)} + delta;
    rows_[r].time = FormatEditorTime(static_cast<int32_t>(std::clamp<int64_t>(moved, 0, kEditorTimeMax)));
  }
  // One notice covers all rows, even when none had a time.
  if (Count() > 0) Notify(0, Count() - 1);
}

void SyncRows::PutTypedLines(const std::vector<std::string>& lines) {
  std::vector<EditorRow> rows;
  for (const std::string& line : lines) rows.push_back({{}, line, false});
  Assign(std::move(rows));
}

void SyncRows::PutImport(const std::vector<std::string>& times, const std::vector<std::string>& lyrics) {
  // Times and lyrics pair by index and the longer list sets the count; where a list runs short the
  // row keeps its old value, and one more row past the imported ones is ensured.
  const int count = static_cast<int>(std::max(times.size(), lyrics.size()));
  if (count == 0) return;
  EnsureCount(count + 1);
  for (int k = 0; k < count; ++k) {
    if (k < static_cast<int>(lyrics.size())) rows_[k].lyric = lyrics[k];
    if (k < static_cast<int>(times.size())) {
      rows_[k].time = times[k];
      rows_[k].synced = true;
    }
  }
  Notify(0, count - 1);
}

int SyncRows::UsedCount() const {
  // Counts up to the last row with any text, so trailing empty rows, such as the extra one
  // PutImport adds, are left out.
  for (int r = Count() - 1; r >= 0; --r) {
    if (!rows_[r].time.empty() || !rows_[r].lyric.empty()) return r + 1;
  }
  return 0;
}

}  // namespace zef
