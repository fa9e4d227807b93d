// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zef {

// Every change to a music file's bytes goes through here. Two kinds of
// change exist:
// - WriteInPlace: overwrite bytes that already exist (only ever inside an
//   existing tag), flushed to the disk before returning;
// - Replace: the whole file becomes `head` followed by the file's own bytes
//   from `tail_from` on. The new file is written beside the old one under a
//   temporary name, flushed, given the old file's mode and owner, and renamed
//   over it, so the music file is at every moment either the old or the new
//   one, never a mixture. A symbolic link is followed: its target is
//   replaced, the link stays.
// WriteCopy writes the same new content to a file that must not exist yet
// and leaves the music file untouched.
// Append adds bytes at the end (a tag that lives there), and Truncate cuts
// such a tag off again: both change only the end of the file, and a failed
// Append cuts the file back to its old length.
//
// A read-only file is made writable only for an in-place write and gets its
// whole original mode back afterwards, also when the write fails. (A
// replacement needs no such change: the new file simply gets the old mode.)
//
// While a FlushGroup is active, the flushes (and a replacement's rename,
// which must follow its flush) are left to the group's commit: the calls
// return kOk once the bytes are written, and the music file shows them
// only after the commit.
class MusicFileIo {
 public:
  enum class Status {
    kOk,
    kCannotOpen,       // the file (or its copy) cannot be opened, created or read
    kWriteFailed,      // writing, flushing or renaming failed
    kReadOnlyFailed,   // the read-only file could not be made writable
    kOutOfRange,       // the region or the tail lies past the end of the file
    kProduceFailed,    // Rewrite's producer gave up; nothing was changed
  };

  static Status WriteInPlace(const std::string& path, uint64_t offset, std::span<const uint8_t> bytes);
  static Status Replace(const std::string& path, std::span<const uint8_t> head, uint64_t tail_from);
  static Status WriteCopy(const std::string& path, const std::string& copy_path,
                          std::span<const uint8_t> head, uint64_t tail_from);
  static Status Append(const std::string& path, std::span<const uint8_t> bytes);

  // Where Rewrite's producer writes the new content, front to back.
  class Output {
   public:
    virtual ~Output() = default;
    virtual bool Write(const void* data, size_t size) = 0;
  };
  // Replaces the file, as Replace does, with whatever `produce` writes; the
  // producer reads the old file itself. When `produce` returns false the
  // file stays as it was and kProduceFailed is returned. A non-empty
  // `copy_path` different from `path` is written instead (it must not exist).
  static Status Rewrite(const std::string& path, const std::function<bool(Output&)>& produce,
                        const std::string& copy_path = "");
  static Status Truncate(const std::string& path, uint64_t length);

  // Words for a failed status, with the system's reason for the step that
  // failed: every operation above leaves errno as that step set it.
  static std::string Explain(Status status, int error);

  // Test hook: make the n-th mutating step from now on fail (1 = the next
  // one), as a crash or a full disk would; 0 turns it off. Steps are: creating
  // a file, each write call, each flush, each mode or owner change, the
  // rename. StepsTaken counts the steps since the last call of FailAtStep.
  static void FailAtStep(int n);
  static int StepsTaken();
  // Counts one mutating step of another part of the layer (the flush group);
  // false when the test hook makes it fail.
  static bool Step();
};

}  // namespace zef
