// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "platform/music_file_io.h"

namespace zef::test {

// Makes the music file I/O layer fail at each of its mutating steps in turn:
// before run n, `restore` puts the old file back, step n is set to fail and
// `write` runs; then `check(n, reported_ok)` looks at the result. Stops after
// the first run in which no step failed (or at `max_steps`). Returns the
// number of runs that failed a step.
inline int FailAtEveryStep(const std::function<void()>& restore, const std::function<bool()>& write,
                           const std::function<void(int step, bool reported_ok)>& check,
                           int max_steps = 200) {
  int failed = 0;
  for (int step = 1; step <= max_steps; ++step) {
    restore();
    MusicFileIo::FailAtStep(step);
    const bool ok = write();
    const int taken = MusicFileIo::StepsTaken();
    MusicFileIo::FailAtStep(0);
    check(step, ok);
    if (taken < step) return failed;  // every step passed
    ++failed;
  }
  return -1;  // never finished
}

// Kills a child process at random points of a write: `kills` times,
// `restore` puts the old file back, a forked child runs `write`, and the
// child gets SIGKILL after a random delay between 0 and three times what
// one whole write takes (timed first, uninterrupted) and 2 ms more, for the
// fork and the start of the write. `check(i)` then looks
// at the file. Returns how many children were killed before they finished.
inline int KillAtRandomPoints(const std::function<void()>& restore, const std::function<bool()>& write,
                              const std::function<void(int kill)>& check, int kills, unsigned seed) {
  using Clock = std::chrono::steady_clock;
  restore();
  const auto start = Clock::now();
  write();
  const auto one_write = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay_us(0, one_write.count() * 3 + 2000);
  int interrupted = 0;
  for (int i = 0; i < kills; ++i) {
    restore();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      const bool ok = write();
      ::_exit(ok ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) ++interrupted;
    check(i);
  }
  return interrupted;
}

}  // namespace zef::test
