// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/file_operation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "browser/delete_rules.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// Lists every entry under root, relative to root, with a trailing slash on folders and sorted, so
// trees compare whatever order the directory gives.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    out.push_back(fs::relative(it->path(), root).string() + (it->is_directory() ? "/" : ""));
  }
  std::sort(out.begin(), out.end());
  return out;
}

using Paths = std::vector<std::string>;

class FileOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir.Path("src/album/cd1"));
    fs::create_directories(dir.Path("dst"));
    dir.Write("src/a.mp3", "new a");
    // 3 << 20 is 3,145,728 bytes, the largest file of the tree.
    dir.Write("src/album/cd1/t1.ogg", std::string(3 << 20, 'o'));  // several chunks
    dir.Write("src/album/cover.jpg", "img");
  }
  // Records every collision asked. Answers are handed out in order, and once they run out every
  // further question gets kCancel. The lambda is mutable so it can use up its own copy of the
  // answers.
  FileOpResult Run(FileOpKind op, Paths sources, const std::string& target,
                   std::vector<CollisionAnswer> answers = {}) {
    FileOperation f(op, std::move(sources), target);
    FileOperation::Hooks hooks;
    hooks.ask = [this, answers](const Collision& c) mutable {
      asked.push_back(c);
      CollisionAnswer a = answers.empty() ? CollisionAnswer::kCancel : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return a;
    };
    // Every report must keep done at or below total. The last one is kept for checks after the
    // run.
    hooks.progress = [this](const FileOpProgress& p) {
      EXPECT_LE(p.done, p.total);
      last = p;
    };
    return f.Run(hooks);
  }
  test::TempDir dir;
  std::vector<Collision> asked;
  FileOpProgress last;
};

TEST_F(FileOperationTest, CopiesTreesAndKeepsTheSources) {
  // Mode 0640 gives the permission comparison below a value to carry over.
  chmod(dir.Path("src/a.mp3").c_str(), 0640);
  // The target is given without a trailing slash. finished counts the two sources given, not the
  // files inside album.
  FileOpResult r =
      Run(FileOpKind::kCopy, {dir.Path("src/a.mp3"), dir.Path("src/album")}, dir.Folder() + "dst");
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(r.finished, 2);
  EXPECT_EQ(Tree(dir.Path("dst")),
            (Paths{"a.mp3", "album/", "album/cd1/", "album/cd1/t1.ogg", "album/cover.jpg"}));
  EXPECT_EQ(dir.Read("dst/album/cd1/t1.ogg"), dir.Read("src/album/cd1/t1.ogg"));
  EXPECT_EQ(fs::status(dir.Path("dst/a.mp3")).permissions(), fs::status(dir.Path("src/a.mp3")).permissions());
  EXPECT_EQ(fs::last_write_time(dir.Path("dst/a.mp3")), fs::last_write_time(dir.Path("src/a.mp3")));
  EXPECT_TRUE(fs::exists(dir.Path("src/album/cd1/t1.ogg")));
  // Progress ends exactly at its total, which takes in at least the 3 MiB file.
  EXPECT_EQ(last.done, last.total);
  EXPECT_GE(last.total, uint64_t{3} << 20);
}

TEST_F(FileOperationTest, MovesWithinAVolumeByRenaming) {
  FileOpResult r = Run(FileOpKind::kMove, {dir.Path("src/album")}, dir.Path("dst/"));
  EXPECT_TRUE(r.Succeeded());
  EXPECT_FALSE(fs::exists(dir.Path("src/album")));
  EXPECT_EQ(Tree(dir.Path("dst")), (Paths{"album/", "album/cd1/", "album/cd1/t1.ogg", "album/cover.jpg"}));
}

// The same collision on dst/a.mp3 is met three times. target_size 5 is the length of "old a".
TEST_F(FileOperationTest, CollisionsAreAskedAndAnswered) {
  dir.Write("dst/a.mp3", "old a");
  // Skip: both stay as they were.
  FileOpResult r =
      Run(FileOpKind::kCopy, {dir.Path("src/a.mp3")}, dir.Path("dst/"), {CollisionAnswer::kSkip});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target, dir.Path("dst/a.mp3"));
  EXPECT_EQ(asked[0].target_size, 5u);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(dir.Read("dst/a.mp3"), "old a");
  // Cancel: nothing changes, nothing left behind.
  r = Run(FileOpKind::kMove, {dir.Path("src/a.mp3")}, dir.Path("dst/"), {CollisionAnswer::kCancel});
  // kCancel sets cancelled, and under a move neither file changes.
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(dir.Read("src/a.mp3"), "new a");
  EXPECT_EQ(dir.Read("dst/a.mp3"), "old a");
  // Replace.
  r = Run(FileOpKind::kMove, {dir.Path("src/a.mp3")}, dir.Path("dst/"), {CollisionAnswer::kReplace});
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ(dir.Read("dst/a.mp3"), "new a");
  EXPECT_FALSE(fs::exists(dir.Path("src/a.mp3")));
}

// The first question is about the existing album folder. kReplace on it merges the folders, so
// notes.txt survives. kSkipAll then answers the cover and any later collision, so only two
// questions are asked.
TEST_F(FileOperationTest, FoldersMergeAndAreNeverReplacedByFiles) {
  fs::create_directories(dir.Path("dst/album"));
  dir.Write("dst/album/cover.jpg", "old img");
  dir.Write("dst/album/notes.txt", "mine");
  asked.clear();
  FileOpResult r = Run(FileOpKind::kCopy, {dir.Path("src/album")}, dir.Path("dst/"),
                       {CollisionAnswer::kReplace, CollisionAnswer::kSkipAll});
  EXPECT_EQ(asked.size(), 2u);  // the folder, then its picture
  EXPECT_TRUE(r.errors.empty());
  EXPECT_EQ(dir.Read("dst/album/cover.jpg"), "old img");
  EXPECT_EQ(dir.Read("dst/album/notes.txt"), "mine");
  EXPECT_TRUE(fs::exists(dir.Path("dst/album/cd1/t1.ogg")));

  // A folder in the target with the moved file's name is not replaced even under kReplace. The run
  // gives one error, and the source stays in place.
  fs::create_directories(dir.Path("dst/x.mp3"));
  dir.Write("src/x.mp3", "file");
  r = Run(FileOpKind::kMove, {dir.Path("src/x.mp3")}, dir.Path("dst/"), {CollisionAnswer::kReplace});
  EXPECT_EQ(r.errors.size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir.Path("dst/x.mp3")));
  EXPECT_EQ(dir.Read("src/x.mp3"), "file");
}

// A move or a copy of album into its own cd1 gives one error and leaves album as it was. Copying a
// file into the folder that holds it is an error too.
TEST_F(FileOperationTest, AFolderNeverGoesIntoItself) {
  for (FileOpKind op : {FileOpKind::kMove, FileOpKind::kCopy}) {
    FileOpResult r = Run(op, {dir.Path("src/album")}, dir.Path("src/album/cd1/"));
    EXPECT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(Tree(dir.Path("src/album")), (Paths{"cd1/", "cd1/t1.ogg", "cover.jpg"}));
  }
  FileOpResult r = Run(FileOpKind::kCopy, {dir.Path("src/a.mp3")}, dir.Path("src/"));
  EXPECT_EQ(r.errors.size(), 1u);  // onto itself
  EXPECT_EQ(dir.Read("src/a.mp3"), "new a");
}

TEST_F(FileOperationTest, LinksAreCopiedAsLinksAndPipesLeftAlone) {
  // The link points at the parent folder. The copy recreates it with the same target text, while
  // the pipe is not copied and costs one error.
  fs::create_directory_symlink("..", dir.Path("src/album/up"));  // a loop if it were followed
  ASSERT_EQ(::mkfifo(dir.Path("src/album/pipe.mp3").c_str(), 0600), 0);
  FileOpResult r = Run(FileOpKind::kCopy, {dir.Path("src/album")}, dir.Path("dst/"));
  EXPECT_EQ(r.errors.size(), 1u);  // the pipe
  EXPECT_TRUE(fs::is_symlink(dir.Path("dst/album/up")));
  EXPECT_EQ(fs::read_symlink(dir.Path("dst/album/up")), "..");
  EXPECT_FALSE(fs::exists(dir.Path("dst/album/pipe.mp3")));
}

// The cancelled hook returns true once two progress reports have come, so the copy stops partway,
// and dst must be empty afterwards.
TEST_F(FileOperationTest, CancelInTheMiddleLeavesNoHalfFile) {
  FileOperation f(FileOpKind::kCopy, {dir.Path("src/album/cd1/t1.ogg")}, dir.Path("dst/"));
  FileOperation::Hooks hooks;
  int chunks = 0;
  hooks.progress = [&](const FileOpProgress&) { ++chunks; };
  hooks.cancelled = [&] { return chunks >= 2; };
  FileOpResult r = f.Run(hooks);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(Tree(dir.Path("dst")).empty());
}

// A missing target gives one error. With one missing source out of two, the other source still
// finishes.
TEST_F(FileOperationTest, AMissingTargetOrSourceIsAnError) {
  FileOpResult r = Run(FileOpKind::kCopy, {dir.Path("src/a.mp3")}, dir.Path("nowhere/"));
  EXPECT_EQ(r.errors.size(), 1u);
  r = Run(FileOpKind::kMove, {dir.Path("src/gone.mp3"), dir.Path("src/a.mp3")}, dir.Path("dst/"));
  EXPECT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.finished, 1);
}

// Runs only when /dev/shm is writable and lies on another device than the temporary tree (st_dev
// differs), and skips otherwise. The process id keeps the folder name apart between parallel runs.
TEST_F(FileOperationTest, MovesToAnotherVolumeCopyThenRemove) {
  struct stat a, b;
  if (::stat("/dev/shm", &b) != 0 || ::access("/dev/shm", W_OK) != 0 ||
      ::stat(dir.Path("").c_str(), &a) != 0 || a.st_dev == b.st_dev) {
    GTEST_SKIP() << "no second writable volume";
  }
  std::string other = "/dev/shm/zef-move-" + std::to_string(::getpid());
  fs::create_directories(other);
  FileOpResult r = Run(FileOpKind::kMove, {dir.Path("src/album")}, other);
  EXPECT_TRUE(r.Succeeded());
  EXPECT_FALSE(fs::exists(dir.Path("src/album")));
  EXPECT_EQ(Tree(other), (Paths{"album/", "album/cd1/", "album/cd1/t1.ogg", "album/cover.jpg"}));
  fs::remove_all(other);
}

// DeletePermanently returns 0 here. The link inside album points at dst, so removing album must
// leave dst/keep.mp3 in place.
TEST_F(FileOperationTest, PermanentDeleteRemovesLinksNotTheirTargets) {
  fs::create_directory_symlink(dir.Path("dst"), dir.Path("src/album/link"));
  dir.Write("dst/keep.mp3", "x");
  EXPECT_EQ(DeletePermanently(dir.Path("src/album")), 0);
  EXPECT_FALSE(fs::exists(dir.Path("src/album")));
  EXPECT_EQ(dir.Read("dst/keep.mp3"), "x");
}

}  // namespace
}  // namespace zef
