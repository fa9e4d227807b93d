// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace zef {

// stat follows symbolic links, so both names are compared by the device and inode they resolve to.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // A failed stat gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zef
