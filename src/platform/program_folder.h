// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// The folder of the running executable, ending with the path separator.
// The catalogue, its width tables and the other program files lie there.
std::string ProgramFolder();

// `path` made absolute against the current directory (no symlinks resolved).
std::string AbsolutePath(const std::string& path);

}  // namespace zef
