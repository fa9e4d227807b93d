// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/file_extension.h"

namespace zef {
namespace {

bool IsDots(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Walks the entries of a folder, calling `visit(dir_fd, entry)` for each one
// but "." and ".."; returns the errno that stopped the walk, 0 at its end.
template <typename Visit>
int WalkFolder(const std::string& folder, Visit visit) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return errno;
  int fd = ::dirfd(dir);
  int error = 0;
  for (;;) {
    errno = 0;
    dirent* e = ::readdir(dir);
    if (!e) {
      error = errno;  // 0 at the end; EIO and the like when the volume went away
      break;
    }
    if (IsDots(e->d_name)) continue;
    if (!visit(fd, *e)) break;
  }
  ::closedir(dir);
  return error;
}

// The type of an entry, links followed; false when it cannot be learned
// (gone, a dangling link, a link loop).
bool StatEntry(int dir_fd, const dirent& e, struct stat& st) {
  return ::fstatat(dir_fd, e.d_name, &st, 0) == 0;
}

bool IsFolderEntry(int dir_fd, const dirent& e) {
  if (e.d_type == DT_DIR) return true;
  if (e.d_type != DT_UNKNOWN && e.d_type != DT_LNK) return false;
  struct stat st;
  return StatEntry(dir_fd, e, st) && S_ISDIR(st.st_mode);
}

bool ShownInTree(const char* name) { return name[0] != '.' && !EqualNoCase(name, "Recycled"); }

}  // namespace

bool IsMusicFileName(const std::string& name) {
  return HasExtension(name, "mp3") || HasExtension(name, "wma") || HasExtension(name, "ogg");
}

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

FolderContents ReadFolderRows(const std::string& folder) {
  FolderContents out;
  out.error = WalkFolder(folder, [&](int fd, const dirent& e) {
    std::string name = e.d_name;
    bool maybe_folder = e.d_type == DT_DIR || e.d_type == DT_LNK || e.d_type == DT_UNKNOWN;
    bool music = IsMusicFileName(name);
    if (!maybe_folder && !music) return true;  // no need to look further
    struct stat st;
    if (!StatEntry(fd, e, st)) return true;
    if (S_ISDIR(st.st_mode)) {
      if (!IsHiddenName(name)) out.rows.push_back(FolderRow(std::move(name)));
    } else if (S_ISREG(st.st_mode) && music) {
      out.rows.push_back(MusicFileRow(std::move(name), static_cast<uint64_t>(st.st_size)));
    }
    return true;
  });
  return out;
}

std::vector<std::string> ReadSubfolders(const std::string& folder, int* error) {
  std::vector<std::string> names;
  int e = WalkFolder(folder, [&](int fd, const dirent& entry) {
    if (ShownInTree(entry.d_name) && IsFolderEntry(fd, entry)) names.emplace_back(entry.d_name);
    return true;
  });
  if (error) *error = e;
  return names;
}

bool HasSubfolders(const std::string& folder) {
  bool found = false;
  WalkFolder(folder, [&](int fd, const dirent& entry) {
    found = ShownInTree(entry.d_name) && IsFolderEntry(fd, entry);
    return !found;
  });
  return found;
}

std::vector<std::string> ReadEntryNames(const std::string& folder) {
  std::vector<std::string> names;
  WalkFolder(folder, [&](int, const dirent& entry) {
    names.emplace_back(entry.d_name);
    return true;
  });
  return names;
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace zef
