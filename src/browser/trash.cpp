// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "browser/rename_rules.h"

namespace zef {
namespace {

// A lone "/" stays as it is; "/a/b//" becomes "/a/b".
std::string WithoutSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string ParentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // A slash at position 0 means the parent is the root: "/a" gives "/".
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The mount point of the volume that holds `path`: the highest folder
// above it on the same device.
std::string TopFolder(const std::string& path, dev_t device) {
  std::string top = ParentOf(path);
  while (top != "/") {
    std::string up = ParentOf(top);
    struct stat st;
    // The climb stops at the first folder above that is on another device or cannot be read. For
    // /media/usb/music/a.mp3 on a stick mounted at /media/usb, it stops at /media/usb because
    // /media is on the root device.
    if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
    top = up;
  }
  return top;
}

// Makes `folder` (mode 0700) with "files" and "info" inside; true when they
// are there, are real folders and not links.
bool MakeTrashFolder(const std::string& folder) {
  for (const std::string& f : {folder, folder + "/files", folder + "/info"}) {
    // EEXIST is accepted so an existing trash is reused, although its mode is left as it is; lstat
    // then refuses a link or a non-folder in its place.
    if (::mkdir(f.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::lstat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

std::string PercentEncode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // Letters, digits, "/" and "-_.~" stay as they are; every other byte, including each byte of a
    // name that is not UTF-8, becomes "%XX" (a blank gives "%20").
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // EINTR retries the write; a write of zero bytes counts as a failure, so the loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Trash::Trash(std::string data_home) : data_home_(std::move(data_home)) {
  if (data_home_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Only absolute values are used, and a relative or empty XDG_DATA_HOME falls back to HOME;
    // with neither, data_home_ stays empty and only volume trashes are offered.
    if (xdg && *xdg == '/') {
      data_home_ = xdg;
    } else if (home && *home == '/') {
      data_home_ = std::string(home) + "/.local/share";
    }
  }
  // A trailing slash is removed so that "/Trash" is appended cleanly.
  data_home_ = WithoutSlash(data_home_);
}

std::string Trash::FolderFor(const std::string& path_in) const {
  const std::string path = WithoutSlash(path_in);
  struct stat item;
  // lstat measures the entry itself, so a link goes to the trash of the volume the link is on, not
  // of its target.
  if (::lstat(path.c_str(), &item) != 0) return {};
  // The user's own Trash, when it lies on the entry's volume.
  if (!data_home_.empty()) {
    const std::string home_trash = data_home_ + "/Trash";
    // The data folder may not exist yet, so the nearest existing folder above it shows which
    // device it will be on; the climb ends at "/" at worst.
    std::string probe = data_home_;
    struct stat st;
    while (::stat(probe.c_str(), &st) != 0 && probe != "/") probe = ParentOf(probe);
    if (st.st_dev == item.st_dev) {
      // Only the last level of the data folder is created. When that, or the Trash inside it,
      // fails, the result is empty and no volume trash is tried for an entry on this device.
      if (::mkdir(data_home_.c_str(), 0700) != 0 && errno != EEXIST) return {};
      return MakeTrashFolder(home_trash) ? home_trash + "/" : std::string();
    }
  }
  // The volume's shared trash, when it offers one: a real, sticky folder.
  const std::string top = TopFolder(path, item.st_dev);
  // On the root volume the base is empty, so the names become "/.Trash" rather than "//.Trash".
  const std::string base = top == "/" ? "" : top;
  const std::string uid = std::to_string(::getuid());
  struct stat shared;
  const std::string shared_trash = base + "/.Trash";
  // The shared folder must be a real folder (not a link) with the sticky bit set; when it fails a
  // check, or its uid folder cannot be made, ".Trash-<uid>" is used.
  if (::lstat(shared_trash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) &&
      MakeTrashFolder(shared_trash + "/" + uid)) {
    return shared_trash + "/" + uid + "/";
  }
  const std::string own = base + "/.Trash-" + uid;
  return MakeTrashFolder(own) ? own + "/" : std::string();
}

int Trash::Move(const std::string& path_in) const {
  const std::string path = WithoutSlash(path_in);
  if (path.empty() || path[0] != '/' || path == "/") return EINVAL;
  struct stat item;
  if (::lstat(path.c_str(), &item) != 0) return errno;
  const std::string folder = FolderFor(path);
  if (folder.empty()) return EXDEV;
  // Never an entry into the trash that holds it, or the trash itself.
  if (folder.compare(0, path.size() + 1, path + "/") == 0) return EINVAL;

  // The stored name is the last path component, and its info file repeats the full path.
  const std::string name = path.substr(path.rfind('/') + 1);
  char date[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Local time without a zone, in the form YYYY-MM-DDThh:mm:ss.
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  // The info file lists the path as the percent-encoded bytes and gives the time of deletion.
  const std::string info = "[Trash Info]\nPath=" + PercentEncode(path) + "\nDeletionDate=" + date + "\n";

  // The first try uses the plain name and later tries add ".2", ".3" and so on up to ".9999"; the
  // info file and the stored entry share the name.
  for (int n = 1; n < 10000; ++n) {
    const std::string stored = n == 1 ? name : name + "." + std::to_string(n);
    const std::string info_path = folder + "info/" + stored + ".trashinfo";
    // O_EXCL claims the info name in one step; a name already taken moves on to the next number.
    int fd = ::open(info_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    bool written = WriteAll(fd, info);
    // close always runs, and its result counts too, since a failed write can first show up there.
    written = ::close(fd) == 0 && written;
    // The info file is written before the entry moves, so a trashed entry is never without one.
    // RenameNoReplace overwrites nothing and fails across devices instead of copying.
    int error = written ? RenameNoReplace(path, folder + "files/" + stored) : EIO;
    if (error == 0) return 0;
    ::unlink(info_path.c_str());
    // After a failed move the info file is removed; EEXIST in "files" tries the next number, and
    // any other error ends the move.
    if (error != EEXIST) return error;
  }
  // Every one of the 9999 names was taken.
  return EEXIST;
}

}  // namespace zef
