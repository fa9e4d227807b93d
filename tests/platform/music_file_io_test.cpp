// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/music_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace zef {
namespace {

// A view over the string's bytes with no copy; the string must outlive the span.
std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(MusicFileIo, ReplaceKeepsModeAndFollowsLinks) {
  test::TempDir dir;
  std::string path = dir.Write("a.mp3", "0123456789");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(path.c_str(), dir.Path("link.mp3").c_str()), 0);
  // Replace writes "head-" over the first 4 bytes through the link. "0123456789" becomes
  // "head-456789", the target keeps mode 0640 and the link stays a link.
  ASSERT_EQ(MusicFileIo::Replace(dir.Path("link.mp3"), Span("head-"), 4), MusicFileIo::Status::kOk);
  EXPECT_EQ(dir.Read("a.mp3"), "head-456789");
  struct stat st;
  ASSERT_EQ(::lstat(dir.Path("link.mp3").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A length of 99 reaches past the end of the file, so the call is refused and the bytes stay
  // "head-456789".
  EXPECT_EQ(MusicFileIo::Replace(path, Span("x"), 99), MusicFileIo::Status::kOutOfRange);
  EXPECT_EQ(MusicFileIo::Replace(dir.Path("none.mp3"), Span("x"), 0), MusicFileIo::Status::kCannotOpen);
  EXPECT_EQ(dir.Read("a.mp3"), "head-456789");
}

TEST(MusicFileIo, InPlaceWritesNeverGrowTheFile) {
  test::TempDir dir;
  std::string path = dir.Write("a.mp3", "0123456789");
  // The first write overwrites bytes 2 and 3. At offset 9 the two bytes would end at 11, past the
  // 10-byte file, so that write is refused.
  EXPECT_EQ(MusicFileIo::WriteInPlace(path, 2, Span("ab")), MusicFileIo::Status::kOk);
  EXPECT_EQ(MusicFileIo::WriteInPlace(path, 9, Span("ab")), MusicFileIo::Status::kOutOfRange);
  EXPECT_EQ(dir.Read("a.mp3"), "01ab456789");
  // A failed write still gives a read-only file its mode back.
  ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
  MusicFileIo::FailAtStep(2);  // the chmod succeeds, the write fails
  EXPECT_EQ(MusicFileIo::WriteInPlace(path, 0, Span("zz")), MusicFileIo::Status::kWriteFailed);
  // Cleared right after the failing call, before the mode and contents are checked.
  MusicFileIo::FailAtStep(0);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0400u);
  EXPECT_EQ(dir.Read("a.mp3"), "01ab456789");
}

}  // namespace
}  // namespace zef
