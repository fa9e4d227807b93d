// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zef {

// A music file opened for reading only, read at explicit offsets. It also
// keeps a position, for operations that hand an open file on and are
// defined to leave it at a certain place.
class MpaFile {
 public:
  MpaFile() = default;
  ~MpaFile() { Close(); }
  MpaFile(const MpaFile&) = delete;
  MpaFile& operator=(const MpaFile&) = delete;

  // Opens a regular file. False (errno says why) when it cannot be opened or
  // is not a regular file; an open file is closed first.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  const std::string& Path() const { return path_; }
  // The size when the file was opened.
  int64_t Size() const { return size_; }

  // Reads up to `n` bytes at `offset` into `out`. Returns the count read,
  // less than `n` only at the end of the file (0 at or past it, or for a
  // negative offset); -1 on a read error (errno says why).
  int64_t ReadAt(int64_t offset, void* out, size_t n) const;

  int64_t Position() const { return position_; }
  void SetPosition(int64_t position) { position_ = position; }

 private:
  int fd_ = -1;
  std::string path_;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

}  // namespace zef
