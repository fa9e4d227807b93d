// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/music_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/flush_group.h"
#include "platform/temporary_files.h"

namespace zef {

MusicFileLock::MusicFileLock(const std::string& path, std::chrono::milliseconds wait) : path_(path) {
  // A change of a file whose last write waits in the flush group must see
  // that write done (and the group's lock of it let go).
  if (FlushGroup* group = FlushGroup::Active(); group != nullptr && group->Holds(path)) group->Commit();
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
      status_ = Status::kCannotOpen;
      return;
    }
    if (!S_ISREG(st.st_mode)) {
      status_ = Status::kNotRegular;
      return;
    }
    // O_NONBLOCK: should the file have become a FIFO since, opening it
    // must not wait for a writer.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      status_ = fd_ < 0 ? Status::kCannotOpen : Status::kNotRegular;
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
      return;
    }
    bool held = false;
    while (!(held = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    struct stat now;
    const bool same = ::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
    if (held && same) {
      dev_ = st.st_dev;
      ino_ = st.st_ino;
      links_ = st.st_nlink;
      status_ = Status::kLocked;
      char resolved[PATH_MAX];
      if (::realpath(path.c_str(), resolved) != nullptr) TemporaryFiles::RemoveStale(resolved);
      return;
    }
    ::close(fd_);
    fd_ = -1;
    if (!held) {
      status_ = Status::kBusy;
      return;
    }
    // The file was replaced while we waited: lock the one there now.
  }
}

MusicFileLock::~MusicFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

int MusicFileLock::SplitLinks() const {
  if (!locked() || links_ < 2) return 0;
  struct stat now;
  if (::stat(path_.c_str(), &now) != 0 || (now.st_dev == dev_ && now.st_ino == ino_)) return 0;
  return static_cast<int>(links_);
}

}  // namespace zef
