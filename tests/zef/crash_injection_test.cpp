// SPDX-License-Identifier: GPL-3.0-or-later
// Interrupted writes leave the music file old or new, never a mixture: the
// I/O layer failing at each step of an in-place MP3 tag write and of an OGG
// trailer append (the rewrites have their own such tests beside their
// formats), and a writing child process killed at random points, for every
// kind of write.
#include "support/crash_injection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/wma_editor.h"
#include "platform/music_file_io.h"
#include "support/fixtures.h"
#include "support/id3_builder.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_encoder.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

Bytes FixedHighBitBlock() {
  BlockParams p;
  p.model_name = "MODEL2";
  p.version_hi = 0;
  p.version_lo = 9;
  p.bit_rate_kbps = 64;
  std::vector<LineRecord> records = {MakeFixedRecordUtf8(8, 150, "first"),
                                     MakeFixedRecordUtf8(8, 300, "second")};
  return EncodeHighBitBlock(records, test::RecordBytes(records), p, BlockKey{});
}

Bytes VariableHighBitBlock() {
  BlockParams p;
  p.model_name = "MODEL1";
  p.version_hi = 1;
  p.version_lo = 2;
  std::vector<LineRecord> records = {MakeVariableRecordUtf8(8, 150, "first"),
                                     MakeVariableRecordUtf8(8, 300, "x")};
  return EncodeHighBitBlock(records, test::RecordBytes(records), p, BlockKey{});
}

// An MP3 file whose tag has room for a lyrics frame (written in place), or
// none (the tag grows: the whole file is rewritten).
Bytes Mp3File(size_t padding, size_t audio) {
  Bytes file = test::Id3Tag(test::Id3Frame("TIT2", test::TextFrameData("Song")), padding);
  test::Append(file, test::FakeAudio(audio));
  return file;
}

// One kind of write on one file: the old content, and the write.
struct WriteCase {
  const char* name;
  std::string file_name;
  Bytes original;
  std::function<bool(const std::string& path)> write;
};

class CrashInjectionTest : public ::testing::Test {
 protected:
  std::string Path(const WriteCase& c) const { return dir.Path(c.file_name); }
  // Only the old file in the folder again, with `mode`.
  void Restore(const WriteCase& c, mode_t mode = 0644) {
    for (const auto& entry : fs::directory_iterator(dir.Folder())) fs::remove_all(entry.path());
    dir.Write(c.file_name, std::string(c.original.begin(), c.original.end()));
    ::chmod(Path(c).c_str(), mode);
  }
  Bytes Read(const WriteCase& c) const {
    std::string s = dir.Read(c.file_name);
    return Bytes(s.begin(), s.end());
  }
  // The new file, as an uninterrupted write makes it.
  Bytes Wanted(const WriteCase& c) {
    Restore(c);
    EXPECT_TRUE(c.write(Path(c))) << c.name;
    Bytes wanted = Read(c);
    EXPECT_NE(wanted, c.original) << c.name;
    return wanted;
  }
  size_t Entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir.Folder()), fs::directory_iterator{}));
  }
  mode_t Mode(const WriteCase& c) const {
    struct stat st {};
    ::stat(Path(c).c_str(), &st);
    return st.st_mode & 07777;
  }

  static WriteCase Mp3InPlace() {
    return {"MP3 in place", "song.mp3", Mp3File(4096, 3000), [](const std::string& path) {
              return WriteBlockMp3(path, test::PlainTestBlock(10), "") == kWriteOk;
            }};
  }
  static WriteCase Mp3Growth() {
    return {"MP3 growth", "song.mp3", Mp3File(0, 3 << 20), [](const std::string& path) {
              return WriteBlockMp3(path, test::PlainTestBlock(10), "") == kWriteOk;
            }};
  }
  static WriteCase Mp3Upgrade() {
    return {"MP3 tag upgraded from version 2.2", "song.mp3",
            test::ReadFileBytes(test::Fixture("mp3/id3v22.mp3")), [](const std::string& path) {
              return WriteBlockMp3(path, test::PlainTestBlock(10), "") == kWriteOk;
            }};
  }
  static WriteCase OggComment() {
    return {"OGG comment rewrite", "song.ogg", test::ReadFileBytes(test::Fixture("ogg/chained.ogg")),
            [](const std::string& path) {
              return WriteBlockOgg(path, VariableHighBitBlock(), false, "") == kOggWritten;
            }};
  }
  // A comment long enough that the header takes one page more: every audio
  // page after it is renumbered.
  static WriteCase OggCommentRenumbered() {
    return {"OGG comment rewrite, header one page longer", "song.ogg", test::ReadFileBytes(test::Fixture("ogg/long.ogg")),
            [](const std::string& path) {
              return WriteBlockOgg(path, Bytes(70000, 0x81), false, "") == kOggWritten;
            }};
  }
  static WriteCase OggTrailer() {
    return {"OGG trailer", "song.ogg", test::ReadFileBytes(test::Fixture("ogg/plain.ogg")),
            [](const std::string& path) {
              return WriteBlockOgg(path, FixedHighBitBlock(), true, "") == kOggWritten;
            }};
  }
  static WriteCase WmaAttribute() {
    return {"WMA attribute", "song.wma", test::ReadFileBytes(test::Fixture("wma/tagged.wma")),
            [](const std::string& path) {
              WmaEditor editor;
              return editor.Open(path) == WmaEditor::kOpenOk &&
                     editor.SetAttribute("WM/Lyrics", WmaValue::Text(u"crash test lyrics")) && editor.Flush();
            }};
  }

  test::TempDir dir;
};

// The in-place writes: the failure of the write leaves the old file; a
// failure after it (the flush, giving a read-only file its mode back) may
// leave the new one, reported as a failure. A read-only file gets its mode
// back whatever step failed, and nothing else is left in the folder.
TEST_F(CrashInjectionTest, FailureAtEveryStepOfAnInPlaceWriteLeavesOldOrNew) {
  for (const WriteCase& c : {Mp3InPlace(), OggTrailer()}) {
    for (mode_t mode : {mode_t{0644}, mode_t{0444}}) {
      SCOPED_TRACE(std::string(c.name) + (mode == 0444 ? ", read-only" : ""));
      const Bytes wanted = Wanted(c);
      if (c.file_name == "song.mp3") {
        ASSERT_EQ(wanted.size(), c.original.size());  // truly in place
      }
      int olds = 0;
      const int failed = test::FailAtEveryStep([&] { Restore(c, mode); }, [&] { return c.write(Path(c)); },
                                               [&](int step, bool ok) {
                                                 const Bytes now = Read(c);
                                                 EXPECT_TRUE(now == c.original || now == wanted)
                                                     << "step " << step;
                                                 if (ok) {
                                                   EXPECT_TRUE(now == wanted) << "step " << step;
                                                 }
                                                 if (now == c.original) ++olds;
                                                 EXPECT_EQ(Mode(c), mode) << "step " << step;
                                                 EXPECT_EQ(Entries(), 1u) << "step " << step;
                                               });
      EXPECT_GE(failed, mode == 0444 ? 3 : 2);  // (the mode,) the write, the flush
      EXPECT_GE(olds, 1);
    }
  }
}

// SIGKILL at random moments of every kind of write: the file is the old one
// or the new one each time. (A killed rewrite may leave its temporary file
// behind; the music file itself is never touched before the rename.)
TEST_F(CrashInjectionTest, KillingTheWriterAtRandomPointsLeavesOldOrNew) {
  unsigned seed = 20240601;
  for (const WriteCase& c : {Mp3InPlace(), Mp3Growth(), Mp3Upgrade(), OggComment(), OggCommentRenumbered(),
                             OggTrailer(), WmaAttribute()}) {
    SCOPED_TRACE(c.name);
    const Bytes wanted = Wanted(c);
    int olds = 0, news = 0;
    const int killed = test::KillAtRandomPoints([&] { Restore(c); }, [&] { return c.write(Path(c)); },
                                                [&](int kill) {
                                                  const Bytes now = Read(c);
                                                  EXPECT_TRUE(now == c.original || now == wanted)
                                                      << "kill " << kill;
                                                  olds += now == c.original;
                                                  news += now == wanted;
                                                },
                                                12, seed++);
    ASSERT_GE(killed, 0) << "fork failed";
    std::printf("%s: %d of 12 writers killed before finishing; file old %d times, new %d times\n", c.name,
                killed, olds, news);
    EXPECT_EQ(olds + news, 12);
  }
}

}  // namespace
}  // namespace zef
