// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/search_file_list.h"

#include <cstdio>

namespace zef {

SearchFileList::SearchFileList(std::vector<std::string> paths, bool list_mode)
    : paths_(std::move(paths)), list_mode_(list_mode) {
  if (paths_.empty()) paths_.emplace_back();
}

SearchFileList SearchFileList::Single(std::string path) { return SearchFileList({std::move(path)}, false); }

SearchFileList SearchFileList::List(std::vector<std::string> paths) {
  return SearchFileList(std::move(paths), true);
}

std::string SearchFileList::PositionText() const {
  if (!list_mode_) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.3d / %.3d", Position() + 1, Size());
  return text;
}

bool SearchFileList::Prev() {
  if (!PrevEnabled()) return false;
  --position_;
  return true;
}

bool SearchFileList::Next() {
  if (!NextEnabled()) return false;
  ++position_;
  return true;
}

}  // namespace zef
