// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/flush_group.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "platform/music_file_io.h"
#include "platform/temporary_files.h"

namespace zef {

namespace {

thread_local FlushGroup* g_active = nullptr;

// Whether syncfs reports write-back failures (Linux 5.8 on); before that
// only each file's own flush does.
bool SyncfsReportsErrors() {
  static const bool reports = [] {
    struct utsname u;
    int major = 0, minor = 0;
    return ::uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2 &&
           (major > 5 || (major == 5 && minor >= 8));
  }();
  return reports;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FlushGroup::FlushGroup(Settled settled, size_t max_files)
    : settled_(std::move(settled)), max_files_(max_files == 0 ? 1 : max_files), previous_(g_active) {
  g_active = this;
}

FlushGroup::~FlushGroup() {
  Commit();
  g_active = previous_;
}

FlushGroup* FlushGroup::Active() { return g_active; }

void FlushGroup::AddInPlace(int fd, dev_t dev, ino_t ino) {
  Write w;
  w.fd = fd;
  w.dev = dev;
  w.ino = ino;
  writes_.push_back(std::move(w));
}

void FlushGroup::AddReplacement(int fd, int slot, const std::string& temp, const std::string& target,
                                dev_t dev, ino_t ino, bool rename) {
  Write w;
  w.fd = fd;
  w.slot = slot;
  w.temp = temp;
  w.target = target;
  w.dev = dev;
  w.ino = ino;
  w.rename = rename;
  writes_.push_back(std::move(w));
}

void FlushGroup::Then(Continuation continuation) {
  files_.push_back({attached_, writes_.size(), tag_, std::move(continuation)});
  attached_ = writes_.size();
  if (files_.size() >= max_files_) Commit();
}

bool FlushGroup::Holds(const std::string& path) const {
  struct stat st;
  if (writes_.empty() || ::stat(path.c_str(), &st) != 0) return false;
  for (const Write& w : writes_) {
    if (w.dev == st.st_dev && w.ino == st.st_ino) return true;
  }
  return false;
}

bool FlushGroup::Commit() {
  if (committing_) return false;
  committing_ = true;
  std::vector<Write> writes = std::move(writes_);
  std::vector<File> files = std::move(files_);
  writes_.clear();
  files_.clear();
  // Writes no continuation claimed are a file of their own.
  if (attached_ < writes.size()) files.push_back({attached_, writes.size(), tag_, {}});
  attached_ = 0;

  // The data of every write reaches the disk: one flush of each file
  // system does it for all of them. It reports any failure to write back
  // on that file system since the first of the files was opened; only
  // then is each file flushed on its own, to find out which ones failed.
  std::map<dev_t, bool> synced;
  for (const Write& w : writes) {
    if (synced.count(w.dev) == 0)
      synced[w.dev] = SyncfsReportsErrors() && MusicFileIo::Step() && ::syncfs(w.fd) == 0;
  }
  for (Write& w : writes) {
    if (!synced[w.dev]) w.ok = MusicFileIo::Step() && ::fsync(w.fd) == 0;
  }
  // A file whose writes all reached the disk gets its new content; each
  // rename only after its temporary file's flush.
  std::set<std::string> folders;
  for (const File& f : files) {
    bool ok = true;
    for (size_t i = f.first; i < f.end; ++i) ok = ok && writes[i].ok;
    for (size_t i = f.first; i < f.end; ++i) {
      Write& w = writes[i];
      if (w.temp.empty()) continue;
      if (ok && w.rename) {
        ok = MusicFileIo::Step() && ::rename(w.temp.c_str(), w.target.c_str()) == 0;
        w.ok = ok;
      }
      if (!ok) ::unlink(w.temp.c_str());
      TemporaryFiles::Forget(w.slot);
      if (ok) folders.insert(FolderOf(w.target));
    }
    if (!ok) {
      for (size_t i = f.first; i < f.end; ++i) writes[i].ok = false;
    }
  }
  for (const std::string& folder : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  for (const Write& w : writes) ::close(w.fd);

  bool all = true;
  for (File& f : files) {
    bool ok = true;
    for (size_t i = f.first; i < f.end; ++i) ok = ok && writes[i].ok;
    all = all && ok;
    const int code = f.then ? f.then(ok) : (ok ? 0 : 1);
    if (settled_ && f.then) settled_(f.tag, code);
  }
  committing_ = false;
  return all;
}

}  // namespace zef
