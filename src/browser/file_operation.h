// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "browser/drop_rules.h"

namespace zef {

// An entry of the target folder in the way of a copied or moved one.
struct Collision {
  std::string source;
  std::string target;
  bool source_folder = false;
  bool target_folder = false;
  uint64_t source_size = 0;
  uint64_t target_size = 0;
  int64_t source_mtime = 0;  // seconds since the epoch
  int64_t target_mtime = 0;
};

enum class CollisionAnswer { kReplace, kReplaceAll, kSkip, kSkipAll, kCancel };

struct FileOpProgress {
  uint64_t done = 0;  // work done, in bytes (each entry counts as a small amount too)
  uint64_t total = 0;
  std::string current;  // the path being worked on
};

struct FileOpResult {
  bool cancelled = false;
  int finished = 0;                 // items (of those asked for) moved or copied completely
  int skipped = 0;                  // items left alone after a collision question
  std::vector<std::string> errors;  // one line per failure, naming the entry
  bool Succeeded() const { return !cancelled && errors.empty(); }
};

// Copies or moves files and folders into a folder, the way a desktop's file
// manager does, without ever losing data:
// - a copied file is written under a hidden temporary name beside its
//   destination and renamed into place only when complete, so a cancel, a
//   full disk or a volume that goes away leaves no half file behind;
// - a move within a volume renames; a move to another volume copies and
//   removes each source only after its copy is complete and flushed;
// - an entry in the way is replaced only when the answer to the collision
//   question says so; a folder in the way is merged into, never removed, and
//   never replaced by a file;
// - links are copied as links (never followed), so link loops cannot trap
//   it; pipes and devices are left alone with an error;
// - a folder is never moved or copied into itself or its own sub-folder.
// Runs on any thread; the hooks are called on that thread.
class FileOperation {
 public:
  struct Hooks {
    std::function<void(const FileOpProgress&)> progress;   // may be empty
    std::function<CollisionAnswer(const Collision&)> ask;  // empty: skip every collision
    std::function<bool()> cancelled;                       // may be empty
  };

  FileOperation(FileOpKind op, std::vector<std::string> sources, std::string target_folder);

  FileOpResult Run(const Hooks& hooks);

 private:
  enum class Step { kDone, kSkipped, kFailed, kStop };

  uint64_t Measure(const std::string& path, bool copy, int depth) const;
  Step Transfer(const std::string& source, const std::string& target_folder, int depth);
  Step CopyEntry(const std::string& source, const std::string& target, bool replace, bool move, int depth);
  Step CopyFile(const std::string& source, const std::string& target, bool replace, bool move);
  Step MergeFolder(const std::string& source, const std::string& target, bool move, int depth);
  CollisionAnswer Ask(const std::string& source, const std::string& target);
  Step Fail(const std::string& path, int error, const char* what);
  void Advance(uint64_t amount, const std::string& current);
  bool Cancelled();

  FileOpKind op_;
  std::vector<std::string> sources_;
  std::string target_folder_;
  const Hooks* hooks_ = nullptr;
  FileOpResult result_;
  FileOpProgress progress_;
  bool replace_all_ = false;
  bool skip_all_ = false;
  bool stop_ = false;
};

}  // namespace zef
