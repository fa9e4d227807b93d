// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "browser/mount_table.h"

namespace zef {

// The name of a new folder among the entries `names` of its parent: "New
// Folder" when no entry's first 10 characters are "New Folder" (without
// regard to case), otherwise "New Folder(n)" with n one more than the
// largest number found in the names "New Folder(n)".
std::string NextNewFolderName(const std::vector<std::string>& names);

struct NewFolderResult {
  bool created = false;
  std::string name;     // the new folder's name
  std::string path;     // parent + name + "/"
  std::string message;  // when not created: what to tell the user
};

// Creates a new folder in `parent` (a folder path ending with "/") under the
// next free new-folder name. `volume` chooses the hint of the failure
// message. A name taken between choosing and creating is chosen again.
NewFolderResult CreateNewFolder(const std::string& parent, VolumeClass volume);

}  // namespace zef
