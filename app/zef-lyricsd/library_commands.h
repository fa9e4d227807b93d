// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef::lyricsd {

// zef-lyricsd import: .lrc files and folders of them into the library at
// `db`. The exit status.
int Import(const std::string& db, const std::vector<std::string>& paths);

// zef-lyricsd copy: the library at `from` (which must exist) into a new or
// empty library at `to`, with progress on stderr. The exit status.
int Copy(const std::string& from, const std::string& to);

}  // namespace zef::lyricsd
