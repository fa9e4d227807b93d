// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// A Trash built on a share folder moves entries into share/Trash/files and writes
// share/Trash/info/<name>.trashinfo for each. A folder path given with a trailing slash is moved
// whole, contents included.
TEST(Trash, MovesIntoTheUsersTrashWithItsInfo) {
  test::TempDir dir;
  const std::string share = dir.Path("share");
  fs::create_directories(dir.Path("music/album"));
  const std::string odd = "caf\xe9 song.mp3";
  dir.Write("music/" + odd, "a");
  dir.Write("music/album/b.mp3", "b");
  Trash trash(share);
  // Move returns 0 on success and nonzero on failure, as the next test relies on.
  EXPECT_EQ(trash.Move(dir.Path("music/" + odd)), 0);
  EXPECT_EQ(trash.Move(dir.Path("music/album") + "/"), 0);
  EXPECT_FALSE(fs::exists(dir.Path("music/" + odd)));
  EXPECT_EQ(dir.Read("share/Trash/files/" + odd), "a");
  EXPECT_EQ(dir.Read("share/Trash/files/album/b.mp3"), "b");
  std::string info = dir.Read("share/Trash/info/" + odd + ".trashinfo");
  // The info file starts with the [Trash Info] group and a Path key. The path is stored
  // percent-encoded, so the space appears as %20.
  EXPECT_EQ(info.substr(0, 18), "[Trash Info]\nPath=");
  EXPECT_NE(info.find(dir.Path("music/caf%E9%20song.mp3")), std::string::npos);
  // Only "20" after DeletionDate= is checked, so the test does not depend on the clock.
  EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);

  // A second entry of the same name is kept beside the first.
  dir.Write("music/" + odd, "again");
  EXPECT_EQ(trash.Move(dir.Path("music/" + odd)), 0);
  // On a name clash the second entry is stored with ".2" appended, and the first is left
  // untouched.
  EXPECT_EQ(dir.Read("share/Trash/files/" + odd + ".2"), "again");
  EXPECT_EQ(dir.Read("share/Trash/files/" + odd), "a");
}

// A regular file at share/Trash means the trash folders cannot be made, so Move fails and the song
// stays put. A missing path, the folder holding the trash and "/" are refused as well.
TEST(Trash, LeavesTheEntryWhereItIsWhenNoTrashTakesIt) {
  test::TempDir dir;
  fs::create_directories(dir.Path("share"));
  dir.Write("share/Trash", "a file where the trash would be");
  dir.Write("song.mp3", "x");
  EXPECT_NE(Trash(dir.Path("share")).Move(dir.Path("song.mp3")), 0);
  EXPECT_EQ(dir.Read("song.mp3"), "x");
  EXPECT_NE(Trash(dir.Path("share")).Move(dir.Path("missing.mp3")), 0);
  // Not the trash itself, nor a folder holding it.
  EXPECT_NE(Trash(dir.Path("share")).Move(dir.Path("share")), 0);
  EXPECT_NE(Trash(dir.Path("share")).Move("/"), 0);
}

// Runs only when /dev/shm is writable and on a different device (st_dev) from the temporary
// folder. Otherwise the test is skipped.
TEST(Trash, AnotherVolumeUsesItsOwnTrash) {
  struct stat a, b;
  test::TempDir dir;
  if (::stat("/dev/shm", &b) != 0 || ::access("/dev/shm", W_OK) != 0 ||
      ::stat(dir.Path("").c_str(), &a) != 0 || a.st_dev == b.st_dev) {
    GTEST_SKIP() << "no second writable volume";
  }
  const std::string file = "/dev/shm/zef-trash-test-" + std::to_string(::getpid()) + ".mp3";
  { std::ofstream(file) << "x"; }
  // The per-user trash at the top of the other volume, named .Trash- followed by the numeric uid.
  const std::string own = "/dev/shm/.Trash-" + std::to_string(::getuid());
  const bool existed = fs::exists(own);
  EXPECT_EQ(Trash(dir.Path("share")).Move(file), 0);
  EXPECT_FALSE(fs::exists(file));
  // substr(9) strips the 9 characters of "/dev/shm/", leaving the bare file name.
  EXPECT_TRUE(fs::exists(own + "/files/" + file.substr(9)));
  EXPECT_FALSE(fs::exists(dir.Path("share/Trash")));  // nothing was copied across
  // Removes only this test's entry if that trash existed before, and otherwise the whole trash
  // folder it created.
  if (existed) {
    fs::remove(own + "/files/" + file.substr(9));
    fs::remove(own + "/info/" + file.substr(9) + ".trashinfo");
  } else {
    fs::remove_all(own);
  }
}

}  // namespace
}  // namespace zef
