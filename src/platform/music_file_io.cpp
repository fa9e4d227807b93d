// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/music_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace zef {

namespace {

std::atomic<int> g_fail_at{0};
std::atomic<int> g_steps{0};

// Counts one mutating step; false when the test hook says it must fail.
bool Step() {
  int n = ++g_steps;
  int fail = g_fail_at.load();
  if (fail != 0 && n == fail) {
    errno = EIO;
    return false;
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset) {
  while (size > 0) {
    if (!Step()) return false;
    ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool ReadAll(int fd, uint8_t* data, size_t size, off_t offset) {
  while (size > 0) {
    ssize_t n = ::pread(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

// Writes `head` and then the source's bytes from `tail_from` on into `out`.
MusicFileIo::Status WriteContent(int src, uint64_t src_size, int out, std::span<const uint8_t> head,
                                 uint64_t tail_from) {
  if (!WriteAll(out, head.data(), head.size(), 0)) return MusicFileIo::Status::kWriteFailed;
  std::vector<uint8_t> buf(1 << 20);
  uint64_t from = tail_from;
  off_t to = static_cast<off_t>(head.size());
  while (from < src_size) {
    size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), src_size - from));
    if (!ReadAll(src, buf.data(), n, static_cast<off_t>(from))) return MusicFileIo::Status::kCannotOpen;
    if (!WriteAll(out, buf.data(), n, to)) return MusicFileIo::Status::kWriteFailed;
    from += n;
    to += static_cast<off_t>(n);
  }
  if (!Step() || ::fsync(out) != 0) return MusicFileIo::Status::kWriteFailed;
  return MusicFileIo::Status::kOk;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolder(const std::string& path) {
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
}

}  // namespace

void MusicFileIo::FailAtStep(int n) {
  g_fail_at = n;
  g_steps = 0;
}

int MusicFileIo::StepsTaken() { return g_steps.load(); }

MusicFileIo::Status MusicFileIo::WriteInPlace(const std::string& path, uint64_t offset,
                                              std::span<const uint8_t> bytes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::kCannotOpen;
  if (offset + bytes.size() > static_cast<uint64_t>(st.st_size)) return Status::kOutOfRange;

  const bool read_only = (st.st_mode & S_IWUSR) == 0;
  if (read_only && (!Step() || ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)) {
    return Status::kReadOnlyFailed;
  }
  Status status = Status::kOk;
  {
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.ok()) {
      status = Status::kCannotOpen;
    } else if (!WriteAll(fd.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset)) || !Step() ||
               ::fsync(fd.get()) != 0 || !fd.Close()) {
      status = Status::kWriteFailed;
    }
  }
  // The original mode comes back whatever happened above.
  if (read_only) ::chmod(path.c_str(), st.st_mode & 07777);
  return status;
}

MusicFileIo::Status MusicFileIo::Replace(const std::string& path, std::span<const uint8_t> head,
                                         uint64_t tail_from) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return Status::kCannotOpen;
  const std::string target = resolved;

  Fd src(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!src.ok() || ::fstat(src.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::kCannotOpen;
  if (tail_from > static_cast<uint64_t>(st.st_size)) return Status::kOutOfRange;

  std::string temp = target + ".zef-XXXXXX";
  if (!Step()) return Status::kCannotOpen;
  Fd out(::mkstemp(temp.data()));
  if (!out.ok()) return Status::kCannotOpen;

  Status status = WriteContent(src.get(), static_cast<uint64_t>(st.st_size), out.get(), head, tail_from);
  if (status == Status::kOk) {
    // Same owner and mode as the file it replaces; a failed owner change is
    // only an error when the owner would really differ.
    bool owner_ok = (Step() && ::fchown(out.get(), st.st_uid, st.st_gid) == 0) ||
                    (::getuid() == st.st_uid && ::getgid() == st.st_gid);
    if (!owner_ok || !Step() || ::fchmod(out.get(), st.st_mode & 07777) != 0 || !out.Close()) {
      status = Status::kWriteFailed;
    }
  }
  if (status == Status::kOk && (!Step() || ::rename(temp.c_str(), target.c_str()) != 0)) {
    status = Status::kWriteFailed;
  }
  if (status != Status::kOk) {
    ::unlink(temp.c_str());
    return status;
  }
  SyncFolder(target);
  return Status::kOk;
}

MusicFileIo::Status MusicFileIo::WriteCopy(const std::string& path, const std::string& copy_path,
                                           std::span<const uint8_t> head, uint64_t tail_from) {
  Fd src(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!src.ok() || ::fstat(src.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Status::kCannotOpen;
  if (tail_from > static_cast<uint64_t>(st.st_size)) return Status::kOutOfRange;

  if (!Step()) return Status::kCannotOpen;
  Fd out(::open(copy_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (!out.ok()) return Status::kCannotOpen;
  Status status = WriteContent(src.get(), static_cast<uint64_t>(st.st_size), out.get(), head, tail_from);
  if (status == Status::kOk && !out.Close()) status = Status::kWriteFailed;
  if (status != Status::kOk) {
    ::unlink(copy_path.c_str());
    return status;
  }
  SyncFolder(copy_path);
  return Status::kOk;
}

}  // namespace zef
