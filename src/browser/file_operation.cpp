// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_operation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "browser/rename_rules.h"

namespace zef {
namespace {

constexpr uint64_t kEntryWeight = 16 * 1024;  // what an entry without data counts for in the progress
constexpr size_t kChunk = 1 << 20;
constexpr int kMaxDepth = 256;

// Adds a separator only when `folder` lacks one, so Join("/a/", "b") and Join("/a", "b") both give
// "/a/b"; an empty folder gives the bare name.
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Trailing slashes are dropped before the last "/" is searched, so "/music/x/" gives "x". A path
// without "/" makes rfind return npos, which +1 wraps to 0, so the whole path is the name.
std::string NameOf(const std::string& path) {
  std::string s = path;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.substr(s.rfind('/') + 1);
}

// `error` receives the errno of a failed opendir or readdir, or 0. After a readdir failure the
// names read so far are still returned.
std::vector<std::string> Children(const std::string& folder, int& error) {
  std::vector<std::string> names;
  error = 0;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    error = errno;
    return names;
  }
  for (;;) {
    // readdir returns null both at the end and on failure; errno set to 0 beforehand is how the
    // two are told apart.
    errno = 0;
    dirent* e = ::readdir(dir);
    if (!e) {
      error = errno;
      break;
    }
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  }
  ::closedir(dir);
  return names;
}

// Errors after which nothing more can be written to the target volume.
bool VolumeGone(int error) {
  return error == EIO || error == ENODEV || error == ENXIO || error == ENOSPC || error == EROFS ||
         error == EDQUOT || error == ESHUTDOWN;
}

// Loops over partial writes and retries EINTR. On false, errno still holds the write's error,
// which CopyFile reads right after.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Sources lose trailing slashes so NameOf and IsSameOrInside see plain paths; "/" keeps its one
// character. The target gains exactly one trailing "/", e.g. "/mnt/usb" becomes "/mnt/usb/".
FileOperation::FileOperation(FileOpKind op, std::vector<std::string> sources, std::string target_folder)
    : op_(op), sources_(std::move(sources)), target_folder_(std::move(target_folder)) {
  for (std::string& s : sources_) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
  }
  if (target_folder_.empty() || target_folder_.back() != '/') target_folder_ += '/';
}

// The hook is polled only until `stop_` is set; after that the answer stays true. `stop_` is also
// set by Fail and by a cancelled collision. Only a stop coming from the hook marks the result as
// cancelled here.
bool FileOperation::Cancelled() {
  if (!stop_ && hooks_->cancelled && hooks_->cancelled()) {
    stop_ = true;
    result_.cancelled = true;
  }
  return stop_;
}

// `total` is raised when `done` passes it, because Measure's estimate can be too low, e.g. a
// skipped item counted as a rename but advanced by its full copy size.
void FileOperation::Advance(uint64_t amount, const std::string& current) {
  progress_.done += amount;
  if (progress_.done > progress_.total) progress_.total = progress_.done;
  progress_.current = current;
  if (hooks_->progress) hooks_->progress(progress_);
}

// Volume errors set `stop_` and return kStop, so MergeFolder and Run stop at once. Other errors
// return kFailed, and the remaining entries are still tried.
FileOperation::Step FileOperation::Fail(const std::string& path, int error, const char* what) {
  result_.errors.push_back(std::string(what) + " '" + path + "': " + std::strerror(error));
  if (VolumeGone(error)) {
    stop_ = true;  // every further entry would fail the same way
    return Step::kStop;
  }
  return Step::kFailed;
}

// Uses lstat, so links are never followed; an entry that cannot be read counts kEntryWeight. With
// `copy` false (a rename) nothing is descended into. Example: a folder holding two 1000-byte
// files, copied, counts 3 * 16384 + 2000 = 51152.
uint64_t FileOperation::Measure(const std::string& path, bool copy, int depth) const {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return kEntryWeight;
  uint64_t total = kEntryWeight;
  if (!copy) return total;
  if (S_ISREG(st.st_mode)) return total + static_cast<uint64_t>(st.st_size);
  if (S_ISDIR(st.st_mode) && depth < kMaxDepth) {
    int error;
    for (const std::string& name : Children(path, error)) total += Measure(Join(path, name), copy, depth + 1);
  }
  return total;
}

FileOpResult FileOperation::Run(const Hooks& hooks) {
  hooks_ = &hooks;
  result_ = {};
  progress_ = {};
  struct stat target_st;
  // The errno of stat, ENOTDIR when the target is not a folder, or 0. Plain stat follows links, so
  // a link to a folder is accepted.
  int target_error = ::stat(target_folder_.c_str(), &target_st) != 0 ? errno
                     : S_ISDIR(target_st.st_mode)                    ? 0
                                                                     : ENOTDIR;
  bool target_ok = target_error == 0;
  for (const std::string& s : sources_) {
    struct stat st;
    // A move on the target's device is a rename and weighs only its entry; anything else is
    // measured as a full copy, including every source when the target failed.
    bool same_volume = target_ok && ::lstat(s.c_str(), &st) == 0 && st.st_dev == target_st.st_dev;
    progress_.total += Measure(s, op_ == FileOpKind::kCopy || !same_volume, 0);
  }
  // Called once with the complete total before any entry is touched, even when the destination
  // fails.
  if (hooks_->progress) hooks_->progress(progress_);
  if (!target_ok) {
    Fail(target_folder_, target_error, "Cannot open the destination folder");
    return result_;
  }
  for (const std::string& s : sources_) {
    if (Cancelled()) break;
    Step step = Transfer(s, target_folder_, 0);
    // A kFailed item adds to neither count; its message is already in `result_.errors`.
    if (step == Step::kDone) ++result_.finished;
    if (step == Step::kSkipped) ++result_.skipped;
    if (stop_) break;
  }
  return result_;
}

// "Replace all" and "skip all" stick for the rest of the run, and without an ask hook every
// collision is skipped. Fields of an entry that cannot be stat'ed stay 0. Callers only ever get
// kReplace, kSkip or kCancel back.
CollisionAnswer FileOperation::Ask(const std::string& source, const std::string& target) {
  if (replace_all_) return CollisionAnswer::kReplace;
  if (skip_all_ || !hooks_->ask) return CollisionAnswer::kSkip;
  Collision c;
  c.source = source;
  c.target = target;
  struct stat a, b;
  if (::stat(source.c_str(), &a) == 0) {
    c.source_folder = S_ISDIR(a.st_mode);
    c.source_size = static_cast<uint64_t>(a.st_size);
    c.source_mtime = a.st_mtime;
  }
  if (::stat(target.c_str(), &b) == 0) {
    c.target_folder = S_ISDIR(b.st_mode);
    c.target_size = static_cast<uint64_t>(b.st_size);
    c.target_mtime = b.st_mtime;
  }
  CollisionAnswer answer = hooks_->ask(c);
  if (answer == CollisionAnswer::kReplaceAll) replace_all_ = true;
  if (answer == CollisionAnswer::kSkipAll) skip_all_ = true;
  if (answer == CollisionAnswer::kReplaceAll) return CollisionAnswer::kReplace;
  if (answer == CollisionAnswer::kSkipAll) return CollisionAnswer::kSkip;
  return answer;
}

FileOperation::Step FileOperation::Transfer(const std::string& source, const std::string& target_folder,
                                            int depth) {
  if (Cancelled()) return Step::kStop;
  const std::string name = NameOf(source);
  const std::string target = Join(target_folder, name);
  struct stat src;
  if (::lstat(source.c_str(), &src) != 0) return Fail(source, errno, "Cannot read");
  // Checked for the items asked for; what lies inside them follows.
  if (depth == 0 && S_ISDIR(src.st_mode) && IsSameOrInside(target_folder, source)) {
    // EINVAL is not a volume error, so Run goes on with the other sources.
    return Fail(source, EINVAL, "A folder cannot go into itself:");
  }
  const bool move = op_ == FileOpKind::kMove;
  struct stat dst;
  // lstat, so a link in the target folder counts as the entry in the way, not whatever it points
  // to.
  bool exists = ::lstat(target.c_str(), &dst) == 0;
  // Same device and inode, e.g. a file moved into the folder that already holds it.
  if (exists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    return Fail(source, EEXIST, "The source and the destination are the same:");
  }
  bool replace = false;
  if (exists && S_ISDIR(src.st_mode) != S_ISDIR(dst.st_mode)) {
    return Fail(target, S_ISDIR(dst.st_mode) ? EISDIR : ENOTDIR,
                "A file and a folder cannot replace each other:");
  }
  if (exists) {
    CollisionAnswer answer = Ask(source, target);
    if (answer == CollisionAnswer::kCancel) {
      stop_ = true;
      result_.cancelled = true;
      return Step::kStop;
    }
    if (answer == CollisionAnswer::kSkip) {
      // Measured as a copy, which can exceed what was counted for a rename; Advance raises the
      // total to match.
      Advance(Measure(source, true, 0), source);
      return Step::kSkipped;
    }
    replace = true;
    // A folder in the way is merged entry by entry, and each child meets its own collision
    // question.
    if (S_ISDIR(src.st_mode)) return MergeFolder(source, target, move, depth);
  }
  if (move) {
    // RenameNoReplace reports an existing target as EEXIST rather than overwriting it; plain
    // rename overwrites, and is used only after the answer was to replace.
    int error = replace ? (::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno)
                        : RenameNoReplace(source, target);
    if (error == 0) {
      Advance(kEntryWeight, source);
      return Step::kDone;
    }
    if (error == EEXIST && !replace) {
      // Appeared after the look: ask again.
      return Transfer(source, target_folder, depth);
    }
    // EXDEV means another volume: the move falls through to a copy with `move` set, so each source
    // is removed after its copy.
    if (error != EXDEV) return Fail(source, error, "Cannot move");
  }
  return CopyEntry(source, target, replace, move, depth);
}

FileOperation::Step FileOperation::MergeFolder(const std::string& source, const std::string& target,
                                               bool move, int depth) {
  // kMaxDepth bounds this recursion, since Transfer and MergeFolder call each other once per
  // level.
  if (depth >= kMaxDepth) return Fail(source, ELOOP, "Folders nested too deeply at");
  int error;
  std::vector<std::string> names = Children(source, error);
  if (error) return Fail(source, error, "Cannot read the folder");
  Step worst = Step::kDone;
  for (const std::string& n : names) {
    // `target` has no trailing "/" here, so one is added for Join inside Transfer.
    Step s = Transfer(Join(source, n), target + "/", depth + 1);
    // A stop from any child is passed straight up, leaving the rest of this folder untouched.
    if (s == Step::kStop) return s;
    if (s != Step::kDone) worst = Step::kFailed;
  }
  Advance(kEntryWeight, source);
  // The source folder is removed only when every child is done; a skipped or failed child keeps
  // it, and rmdir needs it empty anyway.
  if (move && worst == Step::kDone && ::rmdir(source.c_str()) != 0)
    return Fail(source, errno, "Cannot remove");
  // A partial folder reports kSkipped, which Run counts as skipped, because its own failures are
  // already recorded.
  return worst == Step::kDone ? Step::kDone : Step::kSkipped;
}

FileOperation::Step FileOperation::CopyEntry(const std::string& source, const std::string& target,
                                             bool replace, bool move, int depth) {
  struct stat st;
  if (::lstat(source.c_str(), &st) != 0) return Fail(source, errno, "Cannot read");
  if (S_ISREG(st.st_mode)) return CopyFile(source, target, replace, move);
  if (S_ISLNK(st.st_mode)) {
    // A link's st_size is its target's length; 255 is used when it reports 0, and one byte more
    // holds the NUL that readlink does not write.
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(source.c_str(), link.data(), link.size() - 1);
    if (n < 0) return Fail(source, errno, "Cannot read the link");
    link[static_cast<size_t>(n)] = 0;
    if (::symlink(link.data(), target.c_str()) != 0) return Fail(target, errno, "Cannot create the link");
    if (move && ::unlink(source.c_str()) != 0) return Fail(source, errno, "Cannot remove");
    Advance(kEntryWeight, source);
    return Step::kDone;
  }
  if (S_ISDIR(st.st_mode)) {
    // Created with owner rwx added so its children can be written; EEXIST is accepted only when
    // merging into a folder in the way.
    if (::mkdir(target.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0 && !(errno == EEXIST && replace)) {
      return Fail(target, errno, "Cannot create the folder");
    }
    Step s = MergeFolder(source, target, move, depth);
    ::chmod(target.c_str(), st.st_mode & 07777);
    return s;
  }
  return Fail(source, EPERM, "Not a file or folder, left alone:");
}

FileOperation::Step FileOperation::CopyFile(const std::string& source, const std::string& target,
                                            bool replace, bool move) {
  // O_NONBLOCK keeps the open from hanging on a FIFO that took the file's place; fstat then
  // rejects anything not regular.
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return Fail(source, errno, "Cannot read");
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return Fail(source, EPERM, "Not a file, left alone:");
  }
  const std::string folder = target.substr(0, target.rfind('/') + 1);
  // A hidden name beside the target, on the same volume, so the final rename puts the complete
  // file in place in one step; e.g. "/m/a.mp3" is written as "/m/.a.mp3.zef-part-" followed by the
  // process id.
  const std::string temp = folder + "." + NameOf(target) + ".zef-part-" + std::to_string(::getpid());
  int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) {
    int error = errno;
    ::close(in);
    return Fail(target, error, "Cannot write");
  }
  std::vector<char> buffer(kChunk);
  int error = 0;
  for (;;) {
    // A cancel is checked once per chunk; it leaves the loop with `error` 0 and `stop_` set.
    if (Cancelled()) break;
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      error = errno;
      break;
    }
    Advance(static_cast<uint64_t>(n), source);
  }
  ::close(in);
  // Mode and times are copied only for a complete copy; `times` holds the access time, then the
  // modification time.
  if (!error && !stop_) {
    ::fchmod(out, st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
    // A moved file's source goes away: its copy must be on the disk first.
    if (move && ::fsync(out) != 0) error = errno;
  }
  // A failing close can report a write error that showed up late, so it counts like any other.
  if (::close(out) != 0 && !error) error = errno;
  // The temporary file is removed on any error or stop; a plain stop returns kStop without an
  // error line.
  if (error || stop_) {
    ::unlink(temp.c_str());
    return error ? Fail(target, error, "Cannot write") : Step::kStop;
  }
  int placed =
      replace ? (::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno) : RenameNoReplace(temp, target);
  if (placed != 0) {
    ::unlink(temp.c_str());
    return Fail(target, placed, "Cannot write");
  }
  // Reached only once the copy sits under its real name, and for a move it was flushed first.
  if (move && ::unlink(source.c_str()) != 0) return Fail(source, errno, "Copied, but cannot remove");
  Advance(kEntryWeight, source);
  return Step::kDone;
}

}  // namespace zef
