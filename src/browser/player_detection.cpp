// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/player_detection.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii_text.h"

namespace zef {
namespace {

constexpr const char* kMarkerFiles[] = {"FW_QK500.mi4", "FW_QK320.mi4", "FW_QK510.mi4"};

// Opens `path` for reading (never blocking on a special file); true when it
// is a regular file that opened.
bool OpensForReading(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

// The entry of `folder` whose name equals `name` without regard to case,
// or an empty text.
std::string FindNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* e = ::readdir(dir)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool IsPlayerVolume(const std::string& root) {
  std::string base = root.empty() || root.back() != '/' ? root + "/" : root;
  for (const char* marker : kMarkerFiles) {
    if (OpensForReading(base + "system/" + marker)) return true;
  }
  std::string system = FindNoCase(base, "system");
  if (system.empty()) return false;
  for (const char* marker : kMarkerFiles) {
    std::string file = FindNoCase(base + system, marker);
    if (!file.empty() && OpensForReading(base + system + "/" + file)) return true;
  }
  return false;
}

}  // namespace zef
