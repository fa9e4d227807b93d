// SPDX-License-Identifier: GPL-3.0-or-later
// Writes whose flushes a FlushGroup gathers across files: flushed together,
// renamed only after their flush, and still old or new after a failure at
// any step or a kill at any moment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "media/wma_editor.h"
#include "platform/flush_group.h"
#include "platform/music_file_io.h"
#include "platform/music_file_lock.h"
#include "support/crash_injection.h"
#include "support/id3_builder.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

std::string ReadFixture(const std::string& path) {
  std::ifstream in(std::string(ZEF_TEST_DATA) + "/" + path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Mp3File(size_t padding, size_t audio) {
  Bytes file = test::Id3Tag(test::Id3Frame("TIT2", test::TextFrameData("Song")), padding);
  test::Append(file, test::FakeAudio(audio));
  return std::string(file.begin(), file.end());
}

// One file of the batch: its old content, whether it is replaced (a new
// file renamed over it) or written in place, and its write.
struct BatchFile {
  std::string name;
  std::string original;
  bool replaced;
  std::function<bool(const std::string& path)> write;
};

std::vector<BatchFile> Batch() {
  return {
      {"in-place.mp3", Mp3File(4096, 3000), false,
       [](const std::string& p) { return WriteBlockMp3(p, test::PlainTestBlock(10), "") == kWriteOk; }},
      {"grown.mp3", Mp3File(0, 200000), true,
       [](const std::string& p) { return WriteBlockMp3(p, test::PlainTestBlock(10), "") == kWriteOk; }},
      {"comment.ogg", ReadFixture("ogg/long.ogg"), true,
       [](const std::string& p) { return WriteBlockOgg(p, Bytes(300, 0x81), false, "") == kOggWritten; }},
      {"tagged.wma", ReadFixture("wma/tagged.wma"), true,
       [](const std::string& p) {
         WmaEditor editor;
         return editor.Open(p) == WmaEditor::kOpenOk &&
                editor.SetAttribute("WM/Lyrics", WmaValue::Text(u"gathered lyrics")) && editor.Flush();
       }},
  };
}

class GatheredFlushTest : public ::testing::Test {
 protected:
  void Restore() {
    for (const auto& entry : fs::directory_iterator(dir.Folder())) fs::remove_all(entry.path());
    for (const BatchFile& f : files) dir.Write(f.name, f.original);
  }
  // Writes every file in one group; the code each file was settled with
  // (missing: never settled).
  std::map<size_t, int> WriteAll() {
    std::map<size_t, int> codes;
    FlushGroup group([&](size_t tag, int code) { codes[tag] = code; });
    for (size_t i = 0; i < files.size(); ++i) {
      group.SetTag(i);
      if (!files[i].write(dir.Path(files[i].name))) {
        codes[i] = -1;
        continue;
      }
      group.Then([](bool flushed) { return flushed ? 0 : 1; });
    }
    group.Commit();
    return codes;
  }
  size_t Entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir.Folder()), fs::directory_iterator{}));
  }

  test::TempDir dir;
  std::vector<BatchFile> files = Batch();
  std::vector<std::string> wanted;
};

// Until the commit every music file is the old one; then each is new, and
// the flushes come before the renames: a failed flush leaves the replaced
// files old.
TEST_F(GatheredFlushTest, FilesChangeOnlyAtTheCommitAfterTheirFlush) {
  Restore();
  std::map<size_t, int> codes;
  {
    FlushGroup group([&](size_t tag, int code) { codes[tag] = code; });
    for (size_t i = 0; i < files.size(); ++i) {
      group.SetTag(i);
      ASSERT_TRUE(files[i].write(dir.Path(files[i].name))) << files[i].name;
      group.Then([](bool flushed) { return flushed ? 0 : 1; });
      if (files[i].replaced) EXPECT_EQ(dir.Read(files[i].name), files[i].original) << files[i].name;
      EXPECT_TRUE(group.Holds(dir.Path(files[i].name)));
    }
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(group.Commit());
  }
  EXPECT_EQ(codes, (std::map<size_t, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  for (const BatchFile& f : files) EXPECT_NE(dir.Read(f.name), f.original) << f.name;
  EXPECT_EQ(Entries(), files.size());  // no temporary file left
}

// Locking a file the group holds commits the group first, so the next
// change reads what was written.
TEST_F(GatheredFlushTest, LockingAHeldFileCommitsFirst) {
  Restore();
  int settled = 0;
  FlushGroup group([&](size_t, int) { ++settled; });
  ASSERT_TRUE(files[2].write(dir.Path(files[2].name)));
  group.Then([](bool flushed) { return flushed ? 0 : 1; });
  EXPECT_EQ(dir.Read(files[2].name), files[2].original);
  const MusicFileLock lock(dir.Path(files[2].name));
  EXPECT_TRUE(lock.locked());
  EXPECT_EQ(settled, 1);
  EXPECT_NE(dir.Read(files[2].name), files[2].original);
}

// The I/O layer failing at each step of a gathered batch, the commit's
// flushes and renames among them: every file is old or new, a file settled
// as written is new, a replaced file not settled as written is old, and no
// temporary file is left.
TEST_F(GatheredFlushTest, FailureAtEveryStepLeavesEachFileOldOrNew) {
  Restore();
  ASSERT_EQ(WriteAll().size(), files.size());
  for (const BatchFile& f : files) wanted.push_back(dir.Read(f.name));
  int partly = 0;
  std::map<size_t, int> codes;
  const int failed = test::FailAtEveryStep(
      [&] { Restore(); },
      [&] {
        codes = WriteAll();
        for (const auto& [index, code] : codes) {
          if (code != 0) return false;
        }
        return codes.size() == files.size();
      },
      [&](int step, bool all_ok) {
        size_t ok = 0;
        for (size_t i = 0; i < files.size(); ++i) {
          const std::string now = dir.Read(files[i].name);
          const bool written = codes.count(i) != 0 && codes.at(i) == 0;
          EXPECT_TRUE(now == files[i].original || now == wanted[i]) << files[i].name << ", step " << step;
          if (written) EXPECT_TRUE(now == wanted[i]) << files[i].name << ", step " << step;
          if (!written && files[i].replaced) {
            EXPECT_TRUE(now == files[i].original) << files[i].name << ", step " << step;
          }
          ok += written;
        }
        EXPECT_EQ(all_ok, ok == files.size()) << "step " << step;
        partly += ok > 0 && ok < files.size();
        EXPECT_EQ(Entries(), files.size()) << "step " << step;
      });
  EXPECT_GT(failed, 10);
  EXPECT_GT(partly, 0);  // some steps fail one file and let the others through
}

// SIGKILL at random moments of a gathered batch: each file old or new.
TEST_F(GatheredFlushTest, KillingTheBatchAtRandomPointsLeavesEachFileOldOrNew) {
  Restore();
  WriteAll();
  for (const BatchFile& f : files) wanted.push_back(dir.Read(f.name));
  int olds = 0, news = 0;
  const int killed = test::KillAtRandomPoints(
      [&] { Restore(); }, [&] { return WriteAll().size() == files.size(); },
      [&](int kill) {
        for (size_t i = 0; i < files.size(); ++i) {
          const std::string now = dir.Read(files[i].name);
          EXPECT_TRUE(now == files[i].original || now == wanted[i]) << files[i].name << ", kill " << kill;
          olds += now == files[i].original;
          news += now == wanted[i];
        }
      },
      16, 20240917);
  ASSERT_GE(killed, 0) << "fork failed";
  std::printf("gathered batch: %d of 16 killed before finishing; files old %d times, new %d times\n", killed,
              olds, news);
  EXPECT_EQ(olds + news, 16 * static_cast<int>(files.size()));
}

}  // namespace
}  // namespace zef
