// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/batch_cancel.h"

namespace zef {

bool BatchCancel::Confirm(const std::string& question, const std::function<void(const std::string&)>& ask) {
  std::unique_lock<std::mutex> guard(lock_);
  // A forced stop answers yes at once, without calling `ask`.
  if (state_ == State::kForced) return true;
  state_ = State::kAsking;
  // Resetting the flag keeps an earlier answer from counting for this question; the lock is
  // released during `ask` so Answer can take it.
  has_answer_ = false;
  guard.unlock();
  ask(question);
  guard.lock();
  // Wakes on the user's answer or on Force, whichever comes first.
  answered_.wait(guard, [this] { return has_answer_ || state_ == State::kForced; });
  if (state_ == State::kForced) return true;
  state_ = State::kIdle;
  return quit_;
}

void BatchCancel::Answer(bool quit) {
  std::lock_guard<std::mutex> guard(lock_);
  // An answer with no open question, or after Force, is ignored.
  if (state_ != State::kAsking) return;
  quit_ = quit;
  has_answer_ = true;
  answered_.notify_all();
}

void BatchCancel::Force() {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = State::kForced;
  answered_.notify_all();
}

BatchCancel::State BatchCancel::state() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_;
}

}  // namespace zef
