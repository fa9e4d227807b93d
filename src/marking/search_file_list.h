// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef {

// The files the lyrics search dialog works on: one file, or a list that the
// user steps through with PREV and NEXT. Stepping never leaves the list: on
// the first entry PREV is off, on the last NEXT is off (so a list of one
// entry has both off).
class SearchFileList {
 public:
  static SearchFileList Single(std::string path);
  // `paths` must not be empty.
  static SearchFileList List(std::vector<std::string> paths);

  bool ListMode() const { return list_mode_; }
  const std::string& Current() const { return paths_[position_]; }
  // From 0.
  int Position() const { return static_cast<int>(position_); }
  int Size() const { return static_cast<int>(paths_.size()); }

  // "%.3d / %.3d" with the position from 1 and the size; empty for one file.
  std::string PositionText() const;
  bool PrevEnabled() const { return list_mode_ && position_ > 0; }
  bool NextEnabled() const { return list_mode_ && position_ + 1 < paths_.size(); }
  // Move by one entry; false (and no move) where the button is off.
  bool Prev();
  bool Next();

 private:
  SearchFileList(std::vector<std::string> paths, bool list_mode);

  std::vector<std::string> paths_;
  size_t position_ = 0;
  bool list_mode_ = false;
};

}  // namespace zef
