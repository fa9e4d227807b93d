// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zef {

// Marks or deletes the lyrics of a list of files, in order, one at a time,
// with pauses between files that spare the lyrics service. A cancel request
// (from any thread) takes effect between files, never during one: the
// runner asks whether to quit, and goes on when the answer is no. The
// desktop dialog runs it on a worker thread; the command line runs it
// directly.
class BatchRunner {
 public:
  enum class Mode { kDelete = 0, kMark = 1 };

  struct Pacing {
    std::chrono::milliseconds before_first;
    std::chrono::milliseconds before_others;
    std::chrono::milliseconds after_last;
    // 200 ms then 1300 ms between files when marking, 150 ms then 300 ms
    // when deleting, 100 ms after the last file.
    static Pacing For(Mode mode);
  };

  struct FileResult {
    size_t index = 0;   // in the list
    std::string path;
    int code = 0;       // 0 for success; the marking code, or 1 when nothing was deleted
    std::string detail;  // what happened, when a failed mark knows more than its code
  };

  struct Callbacks {
    // Marks one file; returns its result code (0 on success).
    std::function<int(const std::string& path)> mark;
    // Deletes one file's lyrics; true when some were removed.
    std::function<bool(const std::string& path)> remove;
    // After a failed mark, what happened beyond its code ("" when nothing
    // more is known; see LyricsClient::FailureDetail).
    std::function<std::string(int code)> failure_detail;
    // Before each file, with its index and path.
    std::function<void(size_t index, const std::string& path)> starting;
    // After each file.
    std::function<void(const FileResult& result)> finished;
    // Asked after a cancel request; true quits the run.
    std::function<bool(const std::string& question)> confirm_quit;
  };

  BatchRunner(Mode mode, std::vector<std::string> paths, Callbacks callbacks, Pacing pacing);

  // Runs the whole list, or until a confirmed cancel.
  void Run();
  // Thread-safe; wakes a pause in progress.
  void RequestCancel();

  Mode mode() const { return mode_; }
  size_t total() const { return paths_.size(); }
  int done() const { return done_; }
  int failed() const { return failed_; }
  // True when the run stopped on a confirmed cancel.
  bool cancelled() const { return cancelled_; }
  const std::vector<FileResult>& failures() const { return failures_; }

  // "%d/%d file(s) marked." or "%d/%d file(s) unmarked.", and
  // "%d file(s) failed, ".
  std::string DoneText() const;
  std::string FailedText() const;

  static constexpr const char* kQuitMarking = "Do you want to quit  marking the lyrics?";
  static constexpr const char* kQuitDeleting = "Do you want to quit deleting the lyrics?";

 private:
  // Sleeps for `d` unless a cancel request comes first.
  void Pause(std::chrono::milliseconds d);
  // Handles a pending cancel request; true when the run must stop.
  bool CancelConfirmed();

  Mode mode_;
  const Mode initial_mode_;
  std::vector<std::string> paths_;
  Callbacks callbacks_;
  Pacing pacing_;
  int done_ = 0;
  int failed_ = 0;
  bool cancelled_ = false;
  std::vector<FileResult> failures_;
  std::atomic<bool> cancel_{false};
  std::mutex lock_;
  std::condition_variable wake_;
};

}  // namespace zef
