// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/music_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/flush_group.h"
#include "platform/temporary_files.h"

namespace zef {

namespace {

// 0 turns the hook off; otherwise it is the step number that fails, counted in g_steps since the
// last FailAtStep.
std::atomic<int> g_fail_at{0};
std::atomic<int> g_steps{0};

// Counts one mutating step; false when the test hook says it must fail.
bool Step() {
  // Pre-increment makes the first step after FailAtStep number 1; with FailAtStep(3) only the
  // third step fails, and later ones succeed again.
  int n = ++g_steps;
  int fail = g_fail_at.load();
  if (fail != 0 && n == fail) {
    // EIO is set so that Explain reports a real-looking system reason.
    errno = EIO;
    return false;
  }
  return true;
}

// Owns one descriptor and closes it on destruction, unless Release has handed it on.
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
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Reports close's result, and true when nothing was held; the destructor then has nothing left
  // to close.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Each pwrite call is one step. Short writes loop at the advanced offset and EINTR retries; a
// return of 0 counts as failure so the loop cannot spin.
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

// Reads are not steps. A return of 0 means the file ended before `size` bytes were read, which is
// a failure.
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

// "a/b.mp3" gives "a", "/b.mp3" gives "/", and "b.mp3" gives ".".
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Flushing the folder makes a created or renamed entry durable. Open and flush failures are
// ignored.
void SyncFolder(const std::string& path) {
  Fd dir(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) ::fsync(dir.get());
}

}  // namespace

void MusicFileIo::FailAtStep(int n) {
  g_fail_at = n;
  // The count restarts, so `n` counts from this call.
  g_steps = 0;
}

int MusicFileIo::StepsTaken() { return g_steps.load(); }

bool MusicFileIo::Step() { return zef::Step(); }

namespace {

// Runs `change` on the file opened for writing; a read-only file is made
// writable for it and gets its whole mode back afterwards, whatever happened.
template <typename Change>
MusicFileIo::Status WithWritableFile(const std::string& path, const struct stat& st, Change change) {
  // Only the owner's write bit decides. A mode of 0444 is raised to 0644, keeping every other bit
  // of 07777.
  const bool read_only = (st.st_mode & S_IWUSR) == 0;
  if (read_only && (!Step() || ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)) {
    return MusicFileIo::Status::kReadOnlyFailed;
  }
  MusicFileIo::Status status = MusicFileIo::Status::kOk;
  {
    Fd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    FlushGroup* group = FlushGroup::Active();
    if (!fd.ok()) {
      status = MusicFileIo::Status::kCannotOpen;
    } else if (!change(fd.get())) {
      status = MusicFileIo::Status::kWriteFailed;
    } else if (group != nullptr) {
      group->AddInPlace(fd.Release(), st.st_dev, st.st_ino);  // flushed at the group's commit
    } else if (!Step() || ::fsync(fd.get()) != 0 || !fd.Close()) {
      status = MusicFileIo::Status::kWriteFailed;
    }
  }
  if (read_only) {
    // Restoring runs after any failure too; its own result is ignored, and errno is kept so
    // Explain reports the failing step.
    const int error = errno;
    ::chmod(path.c_str(), st.st_mode & 07777);
    errno = error;
  }
  return status;
}

bool StatRegular(const std::string& path, struct stat& st) {
  if (::stat(path.c_str(), &st) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  // stat follows symbolic links. A folder gives EISDIR and any other non-regular file EINVAL.
  errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  return false;
}

}  // namespace

MusicFileIo::Status MusicFileIo::WriteInPlace(const std::string& path, uint64_t offset,
                                              std::span<const uint8_t> bytes) {
  struct stat st;
  if (!StatRegular(path, st)) return Status::kCannotOpen;
  // The region must already exist: offset 100 with 10 bytes needs a size of at least 110, so the
  // file never grows.
  if (offset + bytes.size() > static_cast<uint64_t>(st.st_size)) return Status::kOutOfRange;
  return WithWritableFile(path, st, [&](int fd) {
    return WriteAll(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  });
}

MusicFileIo::Status MusicFileIo::Append(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat st;
  if (!StatRegular(path, st)) return Status::kCannotOpen;
  return WithWritableFile(path, st, [&](int fd) {
    if (WriteAll(fd, bytes.data(), bytes.size(), st.st_size)) return true;
    // After a failed write the file is cut back to its old length and flushed; the result of that
    // is ignored and kWriteFailed follows.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
    return false;
  });
}

MusicFileIo::Status MusicFileIo::Truncate(const std::string& path, uint64_t length) {
  struct stat st;
  if (!StatRegular(path, st)) return Status::kCannotOpen;
  // Only shortening is allowed; a length equal to the size still counts a step and truncates.
  if (length > static_cast<uint64_t>(st.st_size)) return Status::kOutOfRange;
  return WithWritableFile(path, st, [&](int fd) { return Step() && ::ftruncate(fd, static_cast<off_t>(length)) == 0; });
}

namespace {

// Small writes are gathered into runs of up to 256 KiB; large ones go
// straight through.
class FdOutput : public MusicFileIo::Output {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  bool Write(const void* data, size_t size) override {
    const auto* bytes = static_cast<const uint8_t*>(data);
    // With 200 KiB gathered, a 100 KiB write exceeds kRun, so the 200 KiB go out and the 100 KiB
    // start a new run. A write of kRun or more after that goes straight through Put.
    if (pending_.size() + size <= kRun) {
      pending_.insert(pending_.end(), bytes, bytes + size);
      return true;
    }
    if (!Finish()) return false;
    if (size < kRun) {
      pending_.assign(bytes, bytes + size);
      return true;
    }
    return Put(bytes, size);
  }
  // Writes what is still gathered.
  bool Finish() {
    if (pending_.empty()) return true;
    const bool ok = Put(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
  }

 private:
  static constexpr size_t kRun = 256 << 10;
  // Output is strictly sequential from offset 0; offset_ advances only after a complete write.
  bool Put(const uint8_t* data, size_t size) {
    if (!WriteAll(fd_, data, size, offset_)) return false;
    offset_ += static_cast<off_t>(size);
    return true;
  }
  int fd_;
  off_t offset_ = 0;
  std::vector<uint8_t> pending_;
};

}  // namespace

MusicFileIo::Status MusicFileIo::Rewrite(const std::string& path, const std::function<bool(Output&)>& produce,
                                         const std::string& copy_path) {
  // A copy path equal to `path` makes this an ordinary replacement.
  const bool to_copy = !copy_path.empty() && copy_path != path;
  char resolved[PATH_MAX];
  // Resolving links puts the temporary file beside the real file, and the rename then replaces the
  // target, not the link.
  if (::realpath(path.c_str(), resolved) == nullptr) return Status::kCannotOpen;
  const std::string target = resolved;
  struct stat st;
  if (!StatRegular(target, st)) return Status::kCannotOpen;

  std::string temp = to_copy ? copy_path : TemporaryFiles::Template(target);
  if (!Step()) return Status::kCannotOpen;
  // O_EXCL makes an existing copy path fail with kCannotOpen. mkostemp fills in `temp`'s template
  // in place, so `temp` then names the created file.
  Fd out(to_copy ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)
                 : ::mkostemp(temp.data(), O_CLOEXEC));
  if (!out.ok()) return Status::kCannotOpen;
  // Until it is renamed (or, as a copy, complete), a signal that ends the
  // process removes it.
  struct Registered {
    int slot;
    // Forgets the registration on every return path. The slot is set to -1 once the group holds
    // it.
    ~Registered() { TemporaryFiles::Forget(slot); }
  } registered{TemporaryFiles::Register(temp)};

  FlushGroup* group = FlushGroup::Active();
  FdOutput output(out.get());
  Status status = produce(output) ? Status::kOk : Status::kProduceFailed;
  if (status == Status::kOk && !output.Finish()) status = Status::kWriteFailed;
  // With a group, the flush is left to its commit.
  if (status == Status::kOk && group == nullptr && (!Step() || ::fsync(out.get()) != 0)) {
    status = Status::kWriteFailed;
  }
  if (status == Status::kOk && !to_copy) {
    // A failed fchown is accepted when this process's uid and gid already equal the owner's, since
    // the new file then has that owner anyway. A copy keeps its own owner and mode.
    bool owner_ok = (Step() && ::fchown(out.get(), st.st_uid, st.st_gid) == 0) ||
                    (::getuid() == st.st_uid && ::getgid() == st.st_gid);
    // fchmod comes after fchown because an owner change may clear set-user-ID and set-group-ID
    // bits.
    if (!owner_ok || !Step() || ::fchmod(out.get(), st.st_mode & 07777) != 0) status = Status::kWriteFailed;
  }
  if (status == Status::kOk && group != nullptr) {
    // Flushed, then renamed, at the group's commit; until then a signal
    // that ends the process still removes it.
    struct stat written;
    // For a copy, the group needs the new file's own dev and ino; a failed fstat gives
    // kWriteFailed and the copy is removed below.
    const bool copy_known = !to_copy || ::fstat(out.get(), &written) == 0;
    if (copy_known) {
      group->AddReplacement(out.Release(), registered.slot, temp, to_copy ? copy_path : target,
                            to_copy ? written.st_dev : st.st_dev, to_copy ? written.st_ino : st.st_ino,
                            !to_copy);
      registered.slot = -1;
      return Status::kOk;
    }
    status = Status::kWriteFailed;
  }
  // A failing close counts as a failed write.
  if (status == Status::kOk && !out.Close()) status = Status::kWriteFailed;
  // rename replaces the target in one step; a copy needs no rename.
  if (status == Status::kOk && !to_copy && (!Step() || ::rename(temp.c_str(), target.c_str()) != 0)) {
    status = Status::kWriteFailed;
  }
  if (status != Status::kOk) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return status;
  }
  // The folder flush makes the rename or the new copy durable; its failure does not change kOk.
  SyncFolder(to_copy ? copy_path : target);
  return Status::kOk;
}

namespace {

// The content `head` followed by the source's bytes from `tail_from` on.
MusicFileIo::Status HeadAndTail(const std::string& path, const std::string& copy_path,
                                std::span<const uint8_t> head, uint64_t tail_from) {
  Fd src(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (!src.ok() || ::fstat(src.get(), &st) != 0 || !S_ISREG(st.st_mode)) return MusicFileIo::Status::kCannotOpen;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // tail_from equal to the size keeps no tail, leaving only `head`.
  if (tail_from > size) return MusicFileIo::Status::kOutOfRange;
  bool read_failed = false;
  MusicFileIo::Status status = MusicFileIo::Rewrite(
      path,
      [&](MusicFileIo::Output& out) {
        if (!out.Write(head.data(), head.size())) return false;
        // The tail is copied in 1 MiB pieces: a 2.5 MiB tail takes 1, 1 and 0.5 MiB.
        std::vector<uint8_t> buf(1 << 20);
        for (uint64_t from = tail_from; from < size;) {
          size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), size - from));
          if (!ReadAll(src.get(), buf.data(), n, static_cast<off_t>(from))) {
            read_failed = true;
            return false;
          }
          if (!out.Write(buf.data(), n)) return false;
          from += n;
        }
        return true;
      },
      copy_path);
  // Callers never see kProduceFailed from here: a failed read of the source becomes kCannotOpen,
  // and a failed Output write becomes kWriteFailed.
  if (status == MusicFileIo::Status::kProduceFailed) {
    return read_failed ? MusicFileIo::Status::kCannotOpen : MusicFileIo::Status::kWriteFailed;
  }
  return status;
}

}  // namespace

MusicFileIo::Status MusicFileIo::Replace(const std::string& path, std::span<const uint8_t> head,
                                         uint64_t tail_from) {
  return HeadAndTail(path, "", head, tail_from);
}

MusicFileIo::Status MusicFileIo::WriteCopy(const std::string& path, const std::string& copy_path,
                                           std::span<const uint8_t> head, uint64_t tail_from) {
  // Refused early, because Rewrite would otherwise replace the music file itself.
  if (copy_path.empty() || copy_path == path) return Status::kCannotOpen;
  return HeadAndTail(path, copy_path, head, tail_from);
}

// kOutOfRange and kProduceFailed get no system reason. The others add strerror when `error` is
// nonzero, e.g. kWriteFailed with ENOSPC gives "writing failed: " followed by that text.
std::string MusicFileIo::Explain(Status status, int error) {
  std::string text;
  switch (status) {
    case Status::kOk:
      return "";
    case Status::kCannotOpen:
      text = "the file cannot be opened, or the new file cannot be created beside it";
      break;
    case Status::kWriteFailed:
      text = "writing failed";
      break;
    case Status::kReadOnlyFailed:
      text = "the read-only file cannot be made writable";
      break;
    case Status::kOutOfRange:
      return "the file is shorter than expected";
    case Status::kProduceFailed:
      return "the new content could not be made; the file is unchanged";
  }
  if (error != 0) text += std::string(": ") + std::strerror(error);
  return text;
}

}  // namespace zef
