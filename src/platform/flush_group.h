// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zef {

// Gathers the flushes of music file writes across a batch of files.
//
// While a group is active, MusicFileIo leaves each write's flush to it: an
// in-place write is left unflushed, and a replacement is written under its
// temporary name and not yet renamed. Commit then flushes them together
// (one flush of each file system; each file's own only when that one
// reports a failure, or cannot report one: before Linux 5.8), renames each
// temporary file whose data reached the disk over its music file, and
// flushes each folder once. No rename ever happens before its temporary
// file is flushed, so a crash leaves each music file old or new: it may
// lose the newest lyrics, never a file.
//
// What a change of a file does after its write (checking what it wrote,
// telling the user) goes in a continuation (Then) that Commit runs with
// whether that file's flush and rename succeeded; it returns the file's
// final result code, which goes to the group's settled callback with the
// file's tag. A change that must see a file of the group as written (it
// locks the file again) commits the group first (MusicFileLock does).
//
// One group is active at a time, in the thread that made it; it commits on
// its own when `max_files` files are pending, and when it goes away.
class FlushGroup {
 public:
  using Continuation = std::function<int(bool flushed)>;
  using Settled = std::function<void(size_t tag, int code)>;

  explicit FlushGroup(Settled settled = {}, size_t max_files = 32);
  ~FlushGroup();
  FlushGroup(const FlushGroup&) = delete;
  FlushGroup& operator=(const FlushGroup&) = delete;

  // The active group, or nullptr.
  static FlushGroup* Active();

  // The tag of the file changed next (its index in a batch).
  void SetTag(size_t tag) { tag_ = tag; }
  // Attaches the continuation of the current file to the writes made since
  // the last one.
  void Then(Continuation continuation);
  // Whether writes were made since the last continuation was attached.
  bool HasNewWrites() const { return writes_.size() > attached_; }
  // Whether the group holds a write of this file (the same file, by any
  // name).
  bool Holds(const std::string& path) const;
  // Flushes, renames and runs the continuations; true when every file's
  // writes reached the disk.
  bool Commit();

  // MusicFileIo's side. An in-place write: `fd` (given over) is flushed at
  // the commit. A replacement: `temp` (written through `fd`, given over,
  // registered with TemporaryFiles in `slot`) is flushed and renamed over
  // `target`, whose file is `dev`/`ino`; `rename` false for a new copy that
  // is only flushed.
  void AddInPlace(int fd, dev_t dev, ino_t ino);
  void AddReplacement(int fd, int slot, const std::string& temp, const std::string& target, dev_t dev,
                      ino_t ino, bool rename);

 private:
  struct Write {
    int fd = -1;
    int slot = -1;
    std::string temp;    // empty for an in-place write
    std::string target;  // the file renamed over, or the copy
    dev_t dev = 0;
    ino_t ino = 0;
    bool rename = false;
    bool ok = true;
  };
  struct File {
    size_t first = 0;  // its writes: writes_[first, end)
    size_t end = 0;
    size_t tag = 0;
    Continuation then;
  };

  Settled settled_;
  size_t max_files_;
  size_t tag_ = 0;
  std::vector<Write> writes_;
  std::vector<File> files_;
  size_t attached_ = 0;  // writes before this have a file
  FlushGroup* previous_ = nullptr;
  bool committing_ = false;
};

}  // namespace zef
