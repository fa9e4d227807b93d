// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zef {

bool MpaFile::Open(const std::string& path) {
  // Reopening first releases any descriptor already held.
  Close();
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before the type check below.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may change errno, so the fstat error is kept for the caller.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  // A directory opens fine but cannot be read, and a pipe would block the
  // reader; neither is a music file.
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  fd_ = fd;
  path_ = path;
  size_ = st.st_size;
  position_ = 0;
  return true;
}

void MpaFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  position_ = 0;
}

int64_t MpaFile::ReadAt(int64_t offset, void* out, size_t n) const {
  if (fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  if (offset < 0) return 0;
  size_t done = 0;
  auto* to = static_cast<char*>(out);
  while (done < n) {
    // pread leaves the descriptor's offset and position_ alone; short reads are continued and
    // EINTR is retried.
    ssize_t got = ::pread(fd_, to + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      // A failure discards any bytes already read.
      return -1;
    }
    // End of file: fewer than n bytes are returned, which is not an error.
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(done);
}

}  // namespace zef
