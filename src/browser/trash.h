// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// Moves a file or folder into the desktop's Trash, following the
// freedesktop.org trash layout, so that the desktop's own trash window can
// show it and put it back: an entry on the volume of the user's data folder
// goes to its "Trash" there; an entry on another volume to that volume's
// ".Trash/<uid>" (when the volume offers one) or ".Trash-<uid>". Each
// trashed entry gets an info file with its original path (the bytes of the
// name percent-encoded, so that names that are not UTF-8 come back as they
// were) and the time of deletion. Nothing is ever copied: when no trash on
// the entry's own volume can take it, the entry stays where it is.
class Trash {
 public:
  // `data_home`: the user's data folder; empty: $XDG_DATA_HOME, else
  // $HOME/.local/share.
  explicit Trash(std::string data_home = {});

  // 0 when the entry is in the Trash; otherwise an errno, and the entry is
  // untouched.
  int Move(const std::string& path) const;

  // The trash folder that would take `path` (ending with "/"), creating it
  // when needed; empty when there is none.
  std::string FolderFor(const std::string& path) const;

 private:
  std::string data_home_;
};

}  // namespace zef
