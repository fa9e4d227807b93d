// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef {

// The question before deleting `names` (one name is named, several are
// counted): moving to the Trash, or deleting permanently.
std::string DeleteQuestion(const std::vector<std::string>& names, bool to_trash);

// Removes a file, a link (never what it points to) or a folder with all it
// holds. Returns 0 or the errno of the first failure; what could be removed
// before it is gone.
int DeletePermanently(const std::string& path);

}  // namespace zef
