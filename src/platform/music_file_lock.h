// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace zef {

// An advisory lock on a music file for the whole of one change of it, from
// reading what is there to writing what replaces it, so that of two
// writers of the same file at once (two zef runs, or zef and the manager)
// neither loses the other's update: the second waits up to `wait` for the
// first to finish, then gives up (kBusy).
//
// The lock is taken on the file itself (flock). A rewrite renames a new
// file over it; a writer that was waiting for the old one notices and
// locks the new one.
//
// A file whose write waits in the active FlushGroup is committed first.
//
// Nothing but a regular file is opened (a FIFO or a device is kNotRegular,
// and opening never blocks). Once the lock is held, temporary files that
// killed writes of this file left behind are removed: no other writer can
// be using them then.
class MusicFileLock {
 public:
  enum class Status {
    kLocked,
    kBusy,        // another writer held it for all of `wait`
    kNotRegular,  // a folder, FIFO, device or socket
    kCannotOpen,  // missing, or not readable
  };

  explicit MusicFileLock(const std::string& path,
                         std::chrono::milliseconds wait = std::chrono::milliseconds(2000));
  ~MusicFileLock();
  MusicFileLock(const MusicFileLock&) = delete;
  MusicFileLock& operator=(const MusicFileLock&) = delete;

  Status status() const { return status_; }
  bool locked() const { return status_ == Status::kLocked; }

  // After a change: when the file was replaced by a new one (a rewrite)
  // while the locked one had other names (hard links), the number of names
  // it had; those names still show the old content. 0 otherwise.
  int SplitLinks() const;

 private:
  std::string path_;
  Status status_ = Status::kCannotOpen;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  nlink_t links_ = 0;
};

}  // namespace zef
