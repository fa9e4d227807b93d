// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace zef {

// The batch dialog's answer to a cancel request, between the user interface
// thread and the worker. The worker, between two files, asks whether to
// quit: the question is handed to the user interface thread (which must not
// block in `ask`) and the worker waits for the user's answer. The program
// closing while a run goes on forces the stop: the worker stops at its next
// question without asking, and an open question counts as answered yes.
//
// A BatchRunner's confirm_quit callback calls Confirm; its RequestCancel
// stays the way a request reaches the worker (it also cuts a pause short).
class BatchCancel {
 public:
  enum class State {
    kIdle,    // no question open
    kAsking,  // the worker waits for the user's answer
    kForced,  // the run must stop without asking
  };

  // Worker thread. True when the run must stop.
  bool Confirm(const std::string& question, const std::function<void(const std::string&)>& ask);
  // User interface thread: the answer to the open question (ignored when
  // none is open).
  void Answer(bool quit);
  // Any thread: stop without asking.
  void Force();

  State state() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable answered_;
  State state_ = State::kIdle;
  bool has_answer_ = false;
  bool quit_ = false;
};

}  // namespace zef
