// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/batch_cancel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "marking/batch_runner.h"

namespace zef {
namespace {

using namespace std::chrono_literals;

// The user interface thread's side: questions arrive as the worker hands
// them over; the test answers them.
class Asked {
 public:
  void Push(const std::string& q) {
    std::lock_guard<std::mutex> guard(lock_);
    questions_.push_back(q);
    arrived_.notify_all();
  }
  // Waits for the next question.
  std::string Next() {
    std::unique_lock<std::mutex> guard(lock_);
    EXPECT_TRUE(arrived_.wait_for(guard, 10s, [this] { return !questions_.empty(); }));
    if (questions_.empty()) return {};
    std::string q = questions_.front();
    questions_.pop_front();
    return q;
  }

 private:
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::string> questions_;
};

TEST(BatchCancel, TheWorkerWaitsForTheAnswer) {
  BatchCancel cancel;
  Asked asked;
  for (bool quit : {false, true}) {
    bool result = !quit;
    std::thread worker(
        [&] { result = cancel.Confirm("quit?", [&](const std::string& q) { asked.Push(q); }); });
    EXPECT_EQ(asked.Next(), "quit?");
    EXPECT_EQ(cancel.state(), BatchCancel::State::kAsking);
    cancel.Answer(quit);
    worker.join();
    EXPECT_EQ(result, quit);
    EXPECT_EQ(cancel.state(), BatchCancel::State::kIdle);
  }
  // An answer with no question open changes nothing.
  cancel.Answer(true);
  EXPECT_EQ(cancel.state(), BatchCancel::State::kIdle);
}

TEST(BatchCancel, AForcedStopAnswersTheOpenQuestionAndAsksNoMore) {
  BatchCancel cancel;
  Asked asked;
  bool stopped = false;
  std::thread worker(
      [&] { stopped = cancel.Confirm("quit?", [&](const std::string& q) { asked.Push(q); }); });
  asked.Next();
  cancel.Force();
  worker.join();
  EXPECT_TRUE(stopped);
  int asks = 0;
  EXPECT_TRUE(cancel.Confirm("again?", [&](const std::string&) { ++asks; }));
  EXPECT_EQ(asks, 0);
  EXPECT_EQ(cancel.state(), BatchCancel::State::kForced);
}

// The runner on a worker thread, as the dialog runs it: a request during a
// long pause is answered no and the run goes on; a later one answered yes
// stops it before the next file.
TEST(BatchCancel, DrivesARunnerOnAWorkerThread) {
  BatchCancel cancel;
  Asked asked;
  std::mutex lock;
  std::vector<std::string> marked;
  BatchRunner::Callbacks cb;
  cb.mark = [&](const std::string& path) {
    std::lock_guard<std::mutex> guard(lock);
    marked.push_back(path);
    return 0;
  };
  cb.confirm_quit = [&](const std::string& q) {
    return cancel.Confirm(q, [&](const std::string& s) { asked.Push(s); });
  };
  // Pauses far longer than the test: only a request can cut them short. The
  // first request is there before the run starts, so it is asked before
  // the first file.
  BatchRunner runner(BatchRunner::Mode::kMark, {"a", "b", "c", "d"}, cb, {0ms, 60s, 0ms});
  runner.RequestCancel();
  std::thread worker([&] { runner.Run(); });
  EXPECT_EQ(asked.Next(), BatchRunner::kQuitMarking);
  cancel.Answer(false);
  // Once the first file is done the worker waits before the second.
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard<std::mutex> guard(lock);
      if (!marked.empty()) break;
    }
    std::this_thread::sleep_for(10ms);
  }
  runner.RequestCancel();
  EXPECT_EQ(asked.Next(), BatchRunner::kQuitMarking);
  cancel.Answer(true);
  worker.join();
  EXPECT_TRUE(runner.cancelled());
  EXPECT_EQ(marked, std::vector<std::string>{"a"});
  EXPECT_EQ(runner.done(), static_cast<int>(marked.size()));
}

}  // namespace
}  // namespace zef
