// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/temporary_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/music_file_io.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Folder())) names.insert(e.path().filename().string());
  return names;
}

// A temporary name is hidden, fits wherever the music file's name fits,
// and is tied to that name by its hash.
TEST(TemporaryFiles, NamesFitAndBelongToTheirFile) {
  std::string long_name = std::string(120, 'a');
  for (int i = 0; i < 40; ++i) long_name += "\xEA\xB0\x80";  // a Hangul syllable in UTF-8
  long_name += ".mp3";                                       // 244 bytes
  for (const std::string& name : {std::string("song.mp3"), long_name}) {
    const std::string t = TemporaryFiles::Template("/music/" + name);
    const std::string base = t.substr(7);
    EXPECT_EQ(t.substr(0, 7), "/music/");
    EXPECT_EQ(base.front(), '.');
    EXPECT_LE(base.size(), 229u) << name;
    EXPECT_EQ(base.substr(base.size() - 6), "XXXXXX");
    EXPECT_NE(base.find(".zef-"), std::string::npos);
  }
  // The name is cut before a character, never inside one: 120 letters and
  // 26 whole syllables (198 bytes) of the 200 allowed.
  const std::string cut = TemporaryFiles::Template(long_name);
  EXPECT_EQ(cut.substr(0, 199), "." + long_name.substr(0, 198));
  EXPECT_EQ(cut.substr(199, 5), ".zef-");
  EXPECT_NE(TemporaryFiles::Template("a.mp3"), TemporaryFiles::Template("b.mp3"));
}

// A later write removes what killed writes of the same file left, in the
// names of today and of earlier versions, and nothing else.
TEST(TemporaryFiles, StaleOnesOfTheSameFileAreRemovedAndNothingElse) {
  test::TempDir dir;
  const std::string song = dir.Write("song.mp3", "x");
  std::string stale = TemporaryFiles::Template(song);
  stale.replace(stale.size() - 6, 6, "Ab12Cd");
  dir.Write(fs::path(stale).filename().string(), "half");
  dir.Write("song.mp3.zef-k9Lm0p", "half, as earlier versions named it");
  std::string other = TemporaryFiles::Template(dir.Path("other.mp3"));
  other.replace(other.size() - 6, 6, "Ab12Cd");
  dir.Write(fs::path(other).filename().string(), "another file's");
  dir.Write("song.mp3.zef-toolong", "a user's file");
  dir.Write(".song.mp3.zef-notes", "a user's file");
  EXPECT_EQ(TemporaryFiles::RemoveStale(song), 2);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"song.mp3", fs::path(other).filename().string(),
                                               "song.mp3.zef-toolong", ".song.mp3.zef-notes"}));
}

// With a listing cache the folder is read once: what was there then is
// removed file by file, what came later waits for a later run.
TEST(TemporaryFiles, AListingCacheReadsEachFolderOnce) {
  test::TempDir dir;
  const std::string one = dir.Write("one.mp3", "x");
  const std::string two = dir.Write("two.mp3", "x");
  auto stale_of = [&](const std::string& song) {
    std::string stale = TemporaryFiles::Template(song);
    stale.replace(stale.size() - 6, 6, "Ab12Cd");
    dir.Write(fs::path(stale).filename().string(), "half");
    return fs::path(stale).filename().string();
  };
  const std::string stale_two = stale_of(two);
  TemporaryFiles::ListingCache cache;
  EXPECT_EQ(TemporaryFiles::RemoveStale(one), 0);  // reads the folder
  const std::string later = stale_of(one);
  EXPECT_EQ(TemporaryFiles::RemoveStale(two), 1);
  EXPECT_EQ(TemporaryFiles::RemoveStale(one), 0);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"one.mp3", "two.mp3", later}));
}

// SIGTERM or SIGINT in the middle of a rewrite: the temporary file goes, the
// music file stays as it was, and the process ends by the signal.
TEST(TemporaryFiles, TerminationDuringARewriteRemovesTheTemporaryFile) {
  for (int signal : {SIGTERM, SIGINT}) {
    test::TempDir dir;
    const std::string song = dir.Write("song.mp3", "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TemporaryFiles::RemoveOnTermination();
      MusicFileIo::Rewrite(song, [](MusicFileIo::Output& out) {
        out.Write("new", 3);
        std::this_thread::sleep_for(std::chrono::seconds(20));  // ended by the signal long before
        return true;
      });
      ::_exit(0);
    }
    // Once the temporary file is there, the rewrite is under way.
    for (int i = 0; i < 2000 && Names(dir).size() < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Names(dir).size(), 2u);
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Names(dir), std::set<std::string>{"song.mp3"});
    EXPECT_EQ(dir.Read("song.mp3"), "old content");
  }
}

}  // namespace
}  // namespace zef
