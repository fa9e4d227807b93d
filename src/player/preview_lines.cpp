// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/preview_lines.h"

#include <algorithm>

namespace zef {

namespace {

int HeldLines(int lines) { return std::clamp(lines, 1, PreviewLines::kMaxLines); }

}  // namespace

void PreviewLines::Load(const DecodedBlock& block) {
  records_.clear();
  records_.reserve(block.records.size());
  for (const DecodedRecord& r : block.records) records_.push_back({r.time_cs, r.text, r.group});
  display_width_ = block.display_width;
  display_lines_ = HeldLines(block.display_lines);
  bound_ = block.bound;
  next_ = 0;
}

void PreviewLines::Clear() {
  records_.clear();
  next_ = 0;
  bound_ = 0;
}

void PreviewLines::SetDisplay(int display_width, int display_lines) {
  display_width_ = display_width;
  display_lines_ = HeldLines(display_lines);
}

void PreviewLines::SeekToSeconds(int seconds) {
  const int n = Count();
  if (n <= 0) {
    next_ = 0;
    return;
  }
  const int64_t target = static_cast<int64_t>(seconds) * 100;
  int i = 0;
  while (i < n && records_[static_cast<size_t>(i)].time_cs < target) ++i;
  if (i == n) {
    next_ = bound_;
  } else {
    next_ = i > 0 ? i - 1 : 0;
  }
}

void PreviewLines::MoveToPosition(int32_t position_cs) {
  const int n = Count();
  if (n <= 0) return;
  int i = 0;
  while (i < n && records_[static_cast<size_t>(i)].time_cs <= position_cs) ++i;
  if (i == n) return;
  next_ = i > 0 ? i - 1 : 0;
}

int PreviewLines::LineStartOf(int i) const {
  while (i >= 0 && records_[static_cast<size_t>(i)].group == -1) --i;
  return i;
}

std::vector<int> PreviewLines::TakeDuePage(int32_t position_cs) {
  const int n = Count();
  if (next_ < 0 || next_ >= n || position_cs < records_[static_cast<size_t>(next_)].time_cs) return {};
  const int rows = display_lines_;
  std::vector<int> page(static_cast<size_t>(rows), -1);
  const auto is_piece = [this, n](int i) { return i < n && records_[static_cast<size_t>(i)].group == -1; };

  if (!is_piece(next_)) {
    // A line start, and as many of its pieces as there are rows left.
    int i = next_;
    page[0] = i++;
    for (int row = 1; row < rows && is_piece(i); ++row) page[static_cast<size_t>(row)] = i++;
    next_ = i;
    return page;
  }
  // The further pieces of a line longer than the rows.
  int c = 0;
  while (c < rows && is_piece(next_ + c)) ++c;
  if (c == rows) {
    for (int row = 0; row < rows; ++row) page[static_cast<size_t>(row)] = next_ + row;
    next_ += rows;
    return page;
  }
  // The line's last page: it ends with its last piece and is filled up with
  // the pieces before it, never with another line's.
  const int last = next_ + c - 1;
  const int first = std::max({last - rows + 1, LineStartOf(next_), 0});
  for (int i = first; i <= last; ++i) page[static_cast<size_t>(i - first)] = i;
  next_ += c;
  return page;
}

}  // namespace zef
