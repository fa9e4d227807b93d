// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/temporary_files.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace zef {

namespace {

// The active listing cache: each folder's names that look like temporary
// files, read once.
thread_local std::map<std::string, std::vector<std::string>>* g_listings = nullptr;

constexpr size_t kMaxNamePrefix = 200;

struct Parts {
  std::string folder;  // "" for the current folder, else ending in "/"
  std::string name;
};

Parts Split(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The name's first bytes, at most kMaxNamePrefix, never ending inside a
// UTF-8 character.
std::string NamePrefix(const std::string& name) {
  size_t n = std::min(name.size(), kMaxNamePrefix);
  while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return name.substr(0, n);
}

// FNV-1a, 64 bits.
std::string Hash(const std::string& name) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// What every temporary name of `name` begins with, before its 6 random
// characters.
std::string Stem(const std::string& name) { return "." + NamePrefix(name) + ".zef-" + Hash(name) + "-"; }

// The files being written. A slot is free (0), being filled (1) or holds a
// path (2); the path is written before the slot is marked as holding it.
constexpr int kSlots = 64;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the slots");
struct Slot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
Slot g_slots[kSlots];

}  // namespace

std::string TemporaryFiles::Template(const std::string& target) {
  const Parts p = Split(target);
  return p.folder + Stem(p.name) + "XXXXXX";
}

TemporaryFiles::ListingCache::ListingCache() : previous_(g_listings) { g_listings = &listings_; }

TemporaryFiles::ListingCache::~ListingCache() { g_listings = previous_; }

int TemporaryFiles::RemoveStale(const std::string& target) {
  const Parts p = Split(target);
  const std::string stem = Stem(p.name);
  const std::string legacy = p.name + ".zef-";
  auto ours = [&](const std::string& n) {
    return (n.size() == stem.size() + 6 && n.compare(0, stem.size(), stem) == 0) ||
           (n.size() == legacy.size() + 6 && n.compare(0, legacy.size(), legacy) == 0);
  };
  const std::string folder = p.folder.empty() ? "." : p.folder;
  std::vector<std::string>* cached = nullptr;
  if (g_listings != nullptr) {
    auto found = g_listings->find(folder);
    if (found != g_listings->end()) cached = &found->second;
  }
  std::vector<std::string> names;
  if (cached == nullptr) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (const dirent* e = ::readdir(dir)) {
      if (std::strstr(e->d_name, ".zef-") != nullptr) names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    if (g_listings != nullptr) {
      std::vector<std::string>& entry = (*g_listings)[folder];
      entry = std::move(names);
      cached = &entry;
    }
  }
  std::vector<std::string>& list = cached != nullptr ? *cached : names;
  int removed = 0;
  for (auto it = list.begin(); it != list.end();) {
    if (!ours(*it)) {
      ++it;
      continue;
    }
    if (::unlink((p.folder + *it).c_str()) == 0) ++removed;
    it = list.erase(it);
  }
  return removed;
}

int TemporaryFiles::Register(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!g_slots[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
    g_slots[i].state = 2;
    return i;
  }
  return -1;
}

void TemporaryFiles::Forget(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].state = 0;
}

void TemporaryFiles::RemoveAll() {
  for (Slot& s : g_slots) {
    if (s.state.load() == 2) ::unlink(s.path);
  }
}

void TemporaryFiles::EndBy(int signal) {
  RemoveAll();
  ::signal(signal, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // should the signal not end the process after all
}

namespace {

void EndByHandler(int signal) { TemporaryFiles::EndBy(signal); }

}  // namespace

void TemporaryFiles::RemoveOnTermination() {
  struct sigaction action {};
  action.sa_handler = EndByHandler;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace zef
