// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/batch_runner.h"

#include <cstdio>

#include "marking/marking_results.h"

namespace zef {

BatchRunner::Pacing BatchRunner::Pacing::For(Mode mode) {
  using std::chrono::milliseconds;
  // Any mode other than marking gets the deletion pacing.
  if (mode == Mode::kMark) return {milliseconds(200), milliseconds(1300), milliseconds(100)};
  return {milliseconds(150), milliseconds(300), milliseconds(100)};
}

BatchRunner::BatchRunner(Mode mode, std::vector<std::string> paths, Callbacks callbacks, Pacing pacing)
    : mode_(mode),
      initial_mode_(mode),
      paths_(std::move(paths)),
      callbacks_(std::move(callbacks)),
      pacing_(pacing) {}

void BatchRunner::RequestCancel() {
  // Notifying under the lock means a Pause that has just checked the flag is already waiting and
  // cannot miss the wake.
  cancel_ = true;
  std::lock_guard<std::mutex> guard(lock_);
  wake_.notify_all();
}

void BatchRunner::Pause(std::chrono::milliseconds d) {
  if (d.count() <= 0) return;
  std::unique_lock<std::mutex> guard(lock_);
  // Returns early once a cancel is requested but leaves the request set, so CancelConfirmed still
  // sees it.
  wake_.wait_for(guard, d, [this] { return cancel_.load(); });
}

bool BatchRunner::CancelConfirmed() {
  // The request is taken before the question, so that one made while the
  // question is open (or just after its answer) is asked again, never lost.
  if (!cancel_.exchange(false)) return false;
  // The question follows the initial mode, since a confirmed cancel changes `mode_`.
  const char* question = initial_mode_ == Mode::kMark ? kQuitMarking : kQuitDeleting;
  // Without a confirm_quit callback, a request is taken and dropped and the run goes on.
  if (callbacks_.confirm_quit && callbacks_.confirm_quit(question)) {
    mode_ = Mode::kDelete;  // a confirmed cancel ends like a deletion run: no waiting for OK
    cancelled_ = true;
    return true;
  }
  return false;
}

void BatchRunner::Run() {
  const bool marking = initial_mode_ == Mode::kMark;
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (CancelConfirmed()) return;
    const std::string& path = paths_[i];
    if (callbacks_.starting) callbacks_.starting(i, path);
    Pause(i == 0 ? pacing_.before_first : pacing_.before_others);
    // A request that came during the pause is answered before the file.
    if (CancelConfirmed()) return;

    FileResult result{i, path, 0, {}};
    if (marking) {
      // A missing mark callback gives -1, which counts as a failure.
      result.code = callbacks_.mark ? callbacks_.mark(path) : -1;
      if (result.code != kMarked && result.code != kSkipped && callbacks_.failure_detail) {
        result.detail = callbacks_.failure_detail(result.code);
      }
    } else {
      // Deletion gives 0 when some lyrics were removed and 1 when none were or no callback is set.
      result.code = callbacks_.remove && callbacks_.remove(path) ? 0 : 1;
    }
    // A code stored by Revise for a file not yet counted replaces only a 0 result, and is used
    // once.
    if (auto revised = revised_.find(i); revised != revised_.end()) {
      if (result.code == 0) result.code = revised->second;
      revised_.erase(revised);
    }
    // Revise compares an index against this count to choose between storing a code and adjusting
    // the totals.
    counted_ = i + 1;
    if (result.code == kSkipped) {
      ++skipped_;
    } else if (result.code == kMarked) {
      ++done_;
    } else {
      // Every code other than kSkipped and kMarked counts as a failure and is kept in the failure
      // list.
      ++failed_;
      failures_.push_back(result);
    }
    if (callbacks_.finished) callbacks_.finished(result);
  }
  // The last pause is also cut short by a cancel request.
  Pause(pacing_.after_last);
}

void BatchRunner::Revise(size_t index, int code) {
  // A 0 code or an index outside the list is ignored; a file not yet counted gets the code stored
  // for later.
  if (code == 0 || index >= paths_.size()) return;
  if (index >= counted_) {
    revised_[index] = code;
    return;
  }
  --done_;
  ++failed_;
  FileResult result{index, paths_[index], code, {}};
  // The failure list stays in list order: the new entry goes before the first one with a higher
  // index.
  auto at = failures_.begin();
  while (at != failures_.end() && at->index < index) ++at;
  failures_.insert(at, result);
}

std::string BatchRunner::DoneText() const {
  char text[96];
  // The count is of files done against all files in the list, not only those handled so far.
  std::snprintf(text, sizeof text,
                initial_mode_ == Mode::kMark ? "%d/%d file(s) marked." : "%d/%d file(s) unmarked.", done_,
                static_cast<int>(paths_.size()));
  return text;
}

std::string BatchRunner::FailedText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%d file(s) failed, ", failed_);
  return text;
}

std::string BatchRunner::SkippedText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%d file(s) skipped.", skipped_);
  return text;
}

}  // namespace zef
