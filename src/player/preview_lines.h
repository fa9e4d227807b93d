// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zef/block_decoder.h"

namespace zef {

// One record of a lyrics block as the preview shows it.
struct PreviewRecord {
  int32_t time_cs = 0;
  std::string text;  // ANSI code page
  // -1 for a continuation piece; for a line start the number of
  // continuation pieces that follow it.
  int group = 0;
};

// The preview's line table: the records of the block being shown, in block
// order, the display's size, the next record N (the first record not yet
// shown) and the bound B. It decides which records the display rows hold
// as the position moves on.
//
// A page is what the rows show at once: a line start with as many of its
// continuation pieces as fit the rows, or, for a line with more pieces than
// rows, the next pieces of that line (the last page of such a line ends
// with its last piece and is filled up with the pieces before it).
class PreviewLines {
 public:
  // Display lines are held to 1 .. kMaxLines.
  static constexpr int kMaxLines = 20;

  // Replaces the table with the records of `block`, its display width and
  // lines, and its bound; N = 0.
  void Load(const DecodedBlock& block);
  // An empty table (display width and lines stay).
  void Clear();
  // N = 0 (a new start of playback).
  void Rewind() { next_ = 0; }

  int Count() const { return static_cast<int>(records_.size()); }
  const std::vector<PreviewRecord>& Records() const { return records_; }
  int DisplayWidth() const { return display_width_; }
  int DisplayLines() const { return display_lines_; }
  void SetDisplay(int display_width, int display_lines);
  int Next() const { return next_; }
  // With s the last record that starts a line: s + L when s < n − L,
  // otherwise s; 0 when no record starts a line. It is the record shown
  // next after a jump past the last record's time.
  int Bound() const { return bound_; }

  // After a jump to whole second `seconds`: N is the record before the
  // first one whose time is not below the position (0 when that is the
  // first record), so that the page current at the position is shown at
  // the next tick; past the last record's time, N = B.
  void SeekToSeconds(int seconds);
  // After the player reports it moved to `position_cs`: N is the record
  // before the first one whose time is after the position (0 when that is
  // the first record); past the last record's time N stays.
  void MoveToPosition(int32_t position_cs);

  // At position `position_cs`: when record N is due (its time is at or
  // before the position), the page it begins, as record indices for rows
  // 0 .. L − 1 (-1 for an empty row), and N moves past the records shown.
  // Empty when nothing is due. One page per call.
  std::vector<int> TakeDuePage(int32_t position_cs);

 private:
  // The index of the line start that record `i` belongs to (`i` itself
  // for a line start); -1 when no line start precedes it.
  int LineStartOf(int i) const;

  std::vector<PreviewRecord> records_;
  int display_width_ = 160;
  int display_lines_ = 2;
  int next_ = 0;
  int bound_ = 0;
};

}  // namespace zef
