// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/batch_runner.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

const BatchRunner::Pacing kNoWaits{};

TEST(BatchRunner, CancelAnsweredNoGoesOnAndYesStopsBetweenFiles) {
  std::vector<std::string> marked;
  std::vector<std::string> questions;
  std::vector<bool> answers = {false, true};
  // Filled in after the runner is built, so the mark callback can reach the runner it is called
  // from; mark only runs inside Run, after self is set.
  BatchRunner* self = nullptr;
  BatchRunner::Callbacks cb;
  cb.mark = [&](const std::string& path) {
    marked.push_back(path);
    if (path == "b" || path == "d") self->RequestCancel();  // a request while a file is being marked
    return 0;
  };
  // Answers are used front first. The request raised while b is marked gets false, so the run goes
  // on to c and d. The one raised at d gets true, so e and f never reach mark.
  cb.confirm_quit = [&](const std::string& q) {
    questions.push_back(q);
    bool a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  BatchRunner runner(BatchRunner::Mode::kMark, {"a", "b", "c", "d", "e", "f"}, cb, kNoWaits);
  self = &runner;
  runner.Run();
  EXPECT_EQ(marked, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(questions, (std::vector<std::string>{BatchRunner::kQuitMarking, BatchRunner::kQuitMarking}));
  EXPECT_TRUE(runner.cancelled());
  EXPECT_EQ(runner.mode(), BatchRunner::Mode::kDelete);  // closes itself like a deletion run
  // 4 of 6: the count is the files marked before the stop, over the whole list of six.
  EXPECT_EQ(runner.DoneText(), "4/6 file(s) marked.");
}

TEST(BatchRunner, FailuresAreCountedAndTheRunGoesOn) {
  BatchRunner::Callbacks cb;
  // Any non-zero return is a failure carrying that code: 7 for x and y, 0 only for ok.
  cb.mark = [](const std::string& path) { return path == "ok" ? 0 : 7; };
  std::vector<size_t> finished;
  // finished is called for every file, failed ones included, with the file's index in the list.
  cb.finished = [&](const BatchRunner::FileResult& r) { finished.push_back(r.index); };
  BatchRunner runner(BatchRunner::Mode::kMark, {"x", "ok", "y"}, cb, kNoWaits);
  runner.Run();
  EXPECT_EQ(finished, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(runner.done(), 1);
  EXPECT_EQ(runner.failed(), 2);
  // failures keep list order: index 0 is x and index 1 is y.
  EXPECT_EQ(runner.failures()[1].path, "y");
  EXPECT_EQ(runner.failures()[1].code, 7);
  EXPECT_EQ(runner.FailedText(), "2 file(s) failed, ");

  BatchRunner::Callbacks none;
  // In a deletion run, a remove callback that returns false is a failure, so neither file counts
  // as unmarked.
  none.remove = [](const std::string&) { return false; };
  BatchRunner deleting(BatchRunner::Mode::kDelete, {"p", "q"}, none, kNoWaits);
  deleting.Run();
  EXPECT_EQ(deleting.DoneText(), "0/2 file(s) unmarked.");
  EXPECT_EQ(deleting.failed(), 2);
}

// Skipped files count neither way; a file settled later with a failure
// moves from done to failed, in list order among the failures.
TEST(BatchRunner, SkippedFilesAndLateRevisions) {
  BatchRunner::Callbacks cb;
  // kSkipped counts neither as done nor as failed. Of the five files, a, b and c are done (3/5),
  // bad failed, and skip appears only in SkippedText.
  cb.mark = [](const std::string& path) {
    return path == "skip" ? BatchRunner::kSkipped : path == "bad" ? 7 : 0;
  };
  BatchRunner runner(BatchRunner::Mode::kMark, {"a", "skip", "b", "bad", "c"}, cb, kNoWaits);
  runner.Run();
  EXPECT_EQ(runner.DoneText(), "3/5 file(s) marked.");
  EXPECT_EQ(runner.SkippedText(), "1 file(s) skipped.");
  runner.Revise(4, 0);  // settled as written: nothing changes
  // Index 2 is b, which is done so far. Revising it with code 24 lowers done from 3 to 2 and puts
  // b ahead of bad among the failures, which keeps list order rather than revision order.
  runner.Revise(2, 24);
  EXPECT_EQ(runner.DoneText(), "2/5 file(s) marked.");
  EXPECT_EQ(runner.FailedText(), "2 file(s) failed, ");
  ASSERT_EQ(runner.failures().size(), 2u);
  EXPECT_EQ(runner.failures()[0].path, "b");
  EXPECT_EQ(runner.failures()[0].code, 24);
  EXPECT_EQ(runner.failures()[1].path, "bad");

  // A revision that comes while its file is being marked (a commit inside
  // the mark) counts the file once, as failed.
  BatchRunner* self = nullptr;
  BatchRunner::Callbacks during;
  during.mark = [&](const std::string& path) {
    // Index 1 is b itself: the revision comes before mark returns 0, and the runner keeps the
    // failure instead of also counting b as done.
    if (path == "b") self->Revise(1, 24);
    return 0;
  };
  BatchRunner early(BatchRunner::Mode::kMark, {"a", "b", "c"}, during, kNoWaits);
  self = &early;
  early.Run();
  EXPECT_EQ(early.DoneText(), "2/3 file(s) marked.");
  EXPECT_EQ(early.FailedText(), "1 file(s) failed, ");
  ASSERT_EQ(early.failures().size(), 1u);
  EXPECT_EQ(early.failures()[0].code, 24);
}

TEST(BatchRunner, ACancelWakesAPause) {
  BatchRunner::Callbacks cb;
  int marked = 0;
  cb.mark = [&](const std::string&) { return ++marked, 0; };
  // Answers yes only to the marking question, so the request made before Run stops it.
  cb.confirm_quit = [](const std::string& q) { return q == BatchRunner::kQuitMarking; };
  // Hour-long pauses: Run only returns within the test because the pending request cuts the first
  // pause short.
  BatchRunner::Pacing slow{std::chrono::hours(1), std::chrono::hours(1), std::chrono::hours(1)};
  BatchRunner runner(BatchRunner::Mode::kMark, {"a", "b"}, cb, slow);
  runner.RequestCancel();  // before the run: answered before the first file
  runner.Run();
  EXPECT_EQ(marked, 0);
  EXPECT_TRUE(runner.cancelled());
  // Pins the default pacing of each mode as numbers; every test above passes its own Pacing
  // instead.
  EXPECT_EQ(BatchRunner::Pacing::For(BatchRunner::Mode::kMark).before_others, std::chrono::milliseconds(1300));
  EXPECT_EQ(BatchRunner::Pacing::For(BatchRunner::Mode::kDelete).before_first, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace zef
