// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/music_file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/music_file_io.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using namespace std::chrono_literals;

std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(MusicFileLock, ASecondWriterWaitsBrieflyThenGivesUp) {
  test::TempDir dir;
  const std::string song = dir.Write("song.mp3", "content");
  auto first = std::make_unique<MusicFileLock>(song);
  ASSERT_TRUE(first->locked());
  const auto start = std::chrono::steady_clock::now();
  MusicFileLock second(song, 200ms);
  EXPECT_EQ(second.status(), MusicFileLock::Status::kBusy);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  first.reset();
  EXPECT_TRUE(MusicFileLock(song, 200ms).locked());
}

// The first writer renames a new file over the one the second is waiting
// for: the second then locks the new one.
TEST(MusicFileLock, AWaitingWriterLocksTheFileThatReplacedTheOldOne) {
  test::TempDir dir;
  const std::string song = dir.Write("song.mp3", "old");
  auto first = std::make_unique<MusicFileLock>(song);
  ASSERT_TRUE(first->locked());
  std::thread writer([&] {
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(MusicFileIo::Replace(song, Span("new"), 3), MusicFileIo::Status::kOk);
    first.reset();
  });
  MusicFileLock second(song, 3000ms);
  writer.join();
  ASSERT_TRUE(second.locked());
  EXPECT_EQ(MusicFileLock(song, 100ms).status(), MusicFileLock::Status::kBusy);  // the new file is held
}

TEST(MusicFileLock, OnlyRegularFilesAreLockedAndNothingBlocks) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo.mp3").c_str(), 0644), 0);
  ASSERT_EQ(::mkdir(dir.Path("folder.mp3").c_str(), 0755), 0);
  EXPECT_EQ(MusicFileLock(dir.Path("fifo.mp3")).status(), MusicFileLock::Status::kNotRegular);
  EXPECT_EQ(MusicFileLock(dir.Path("folder.mp3")).status(), MusicFileLock::Status::kNotRegular);
  EXPECT_EQ(MusicFileLock(dir.Path("missing.mp3")).status(), MusicFileLock::Status::kCannotOpen);
}

// A rewrite renames a new file over the old one: names that were hard
// links of the old one keep it, and the lock knows how many there were.
TEST(MusicFileLock, KnowsWhenARewriteSplitAHardLink) {
  test::TempDir dir;
  const std::string song = dir.Write("song.mp3", "0123456789");
  ASSERT_EQ(::link(song.c_str(), dir.Path("also.mp3").c_str()), 0);
  {
    MusicFileLock lock(song);
    ASSERT_EQ(MusicFileIo::WriteInPlace(song, 0, Span("ab")), MusicFileIo::Status::kOk);
    EXPECT_EQ(lock.SplitLinks(), 0);  // in place: both names still show it
  }
  MusicFileLock lock(song);
  ASSERT_EQ(MusicFileIo::Replace(song, Span("new-"), 4), MusicFileIo::Status::kOk);
  EXPECT_EQ(lock.SplitLinks(), 2);
  EXPECT_EQ(dir.Read("also.mp3"), "ab23456789");
}

}  // namespace
}  // namespace zef
