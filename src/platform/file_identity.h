// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// Whether `a` and `b` name one and the same file, by any names: the same
// device and inode once symbolic links are followed (so a relative path, a
// link and a hard link to a file all name it). False when either does not
// exist.
bool SameFile(const std::string& a, const std::string& b);

// Whether `path` names a regular file (a symbolic link is followed). A
// folder, a FIFO, a device or a socket is none, and nothing is opened to
// find out, so a FIFO never blocks the caller.
bool IsRegularFile(const std::string& path);

}  // namespace zef
