// SPDX-License-Identifier: GPL-3.0-or-later
// Marking from lyrics text: the file's class is checked before anything is
// written, lyrics cut at a bound are marked with a warning that says where,
// and a mark counts only when the file holds exactly the new block.
#include "marking/text_marking.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "lyrics/model_catalogue.h"
#include "marking/marking_results.h"
#include "platform/message_sink.h"
#include "platform/music_file_io.h"
#include "platform/music_file_lock.h"
#include "platform/temporary_files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/file_block.h"
#include "zef/ogg_lyrics.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
const std::string kLyrics = "[00:01:00]first line\r\n[00:02:00]second line\r\n";

class TextMarkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n"
                                      "[MODEL2]\nName=MODEL2\nHiVersion=0\nLoVersion=9\n")),
              2);
  }
  void TearDown() override { FreeCatalogue(); }
  std::string Copy(const std::string& fixture, const std::string& name) {
    return test::CopyFixture(dir, fixture, name);
  }
  // The warnings and errors shown, one text each.
  std::string Shown() const {
    std::string all;
    for (const auto& m : sink.messages) all += m.text + "\n";
    return all;
  }

  test::TempDir dir;
  RecordingMessageSink sink;
};

// What is not music of its type, or may not be marked, is refused before
// any write, with the code of its class; the file stays as it was.
TEST_F(TextMarkingTest, TheFilesClassIsCheckedBeforeAnyWrite) {
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {dir.Write("empty.mp3", ""), kUnplayableFile},
      {Copy("mp3/garbage.mp3", "random.mp3"), kUnplayableFile},
      {dir.Write("text.ogg", "no Ogg stream at all"), kUnplayableFile},
      {dir.Write("song.flac", "x"), kUnplayableFile},
      {dir.Path("missing.mp3"), kFileMissing},
      {Copy("mp3/drm-wrapper.mp3", "drm.mp3"), kMp3Protected},
  };
  for (const Case& c : cases) {
    const bool existed = fs::exists(c.path);
    const std::string before = existed ? dir.Read(fs::path(c.path).filename().string()) : "";
    EXPECT_EQ(MarkTextFile(c.path, kLyrics, "", sink), c.code) << c.path;
    EXPECT_EQ(fs::exists(c.path), existed) << c.path;
    if (existed) {
      EXPECT_EQ(dir.Read(fs::path(c.path).filename().string()), before) << c.path;
    }
  }
  // A VBR file needs a model that plays VBR lyrics; MODEL2 does not.
  ASSERT_TRUE(SelectModel(1));
  EXPECT_EQ(MarkTextFile(Copy("mp3/mpeg1-vbr-xing.mp3", "vbr.mp3"), kLyrics, "", sink), kVbrNotSupported);
  // The desktop's entry says why through the sink.
  sink.messages.clear();
  EXPECT_FALSE(MarkFromText(dir.Path("empty.mp3"), kLyrics, "", sink));
  EXPECT_EQ(Shown(), dir.Path("empty.mp3") + ": Unplayable File!\n");
  // Music of each type is marked (an ASF file as a WMA file), and its block
  // reads back.
  ASSERT_TRUE(SelectModel(0));
  for (const auto& [fixture, name] :
       {std::pair{"mp3/mpeg1-cbr-stereo.mp3", "song.mp3"}, std::pair{"mp3/truncated.mp3", "cut.mp3"},
        std::pair{"ogg/bare.ogg", "song.ogg"}, std::pair{"wma/plain.wma", "song.wma"},
        std::pair{"wma/plain.wma", "song.asf"}}) {
    EXPECT_EQ(MarkTextFile(Copy(fixture, name), kLyrics, "", sink), kMarked) << name;
    EXPECT_EQ(ReadFileBlock(dir.Path(name)).state, 0) << name;
  }
}

// Lyrics longer than the parser's bounds are marked as far as they go, and
// the warning says where they were cut.
TEST_F(TextMarkingTest, LyricsCutAtABoundAreMarkedWithAWarningSayingWhere) {
  std::string many_lines;
  for (int i = 0; i < 2100; ++i) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "[%02d:%02d:00]", i / 60, i % 60);
    many_lines += std::string(tag) + "x\r\n";
  }
  std::string many_bytes;
  for (int i = 0; i < 300; ++i)
    many_bytes += "[00:" + std::to_string(10 + i % 50) + ":00]" + std::string(250, 'a') + "\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::string warning;
  } cases[] = {
      {"2100 lines", many_lines, "only the first 2048 lines were kept, up to line 2048 ([34:07:00])"},
      {"75 KB of text", many_bytes, "the text was cut after 65534 bytes, in line 251 ([00:10:00])"},
  };
  for (const Case& c : cases) {
    sink.messages.clear();
    const std::string path = Copy("mp3/mpeg1-cbr-stereo.mp3", "song.mp3");
    ASSERT_EQ(EmbedLyricsText(path, c.text, SongFacts{300000, 0}, "", sink), kMarked) << c.what;
    EXPECT_EQ(Shown(), path + ": the lyrics were cut: " + c.warning + "; the rest is not marked\n") << c.what;
    EXPECT_EQ(sink.messages.at(0).kind, MessageKind::Warning);
  }
  sink.messages.clear();
  ASSERT_EQ(EmbedLyricsText(Copy("mp3/mpeg1-cbr-stereo.mp3", "song.mp3"), kLyrics, {}, "", sink), kMarked);
  EXPECT_EQ(Shown(), "");
}

// A ZEF comment the rewriter cannot take out (its stream is multiplexed
// with another) would hide a new trailer: the mark fails and the file stays
// as it was. And whatever a writer did, a mark only counts when the file
// holds exactly the new block.
TEST_F(TextMarkingTest, AMarkThatWouldLeaveTwoBlocksFails) {
  ASSERT_TRUE(SelectModel(1));  // block version 0.9: the trailer
  const std::string mux = Copy("ogg/mux.ogg", "mux.ogg");
  ASSERT_TRUE(HasZefComment(mux));
  const std::string before = dir.Read("mux.ogg");
  EXPECT_EQ(EmbedLyricsText(mux, kLyrics, {}, "", sink), kOggCannotRead);
  EXPECT_EQ(dir.Read("mux.ogg"), before);
  EXPECT_NE(Shown().find("its ZEF comment cannot be removed: The file holds several logical streams"),
            std::string::npos)
      << Shown();

  const std::string ogg = Copy("ogg/bare.ogg", "song.ogg");
  auto high_bit = [](int lines) {
    std::vector<LineRecord> records;
    for (int i = 0; i < lines; ++i) records.push_back(MakeVariableRecordUtf8(8, 100 * i, "words"));
    BlockParams p;
    p.model_name = "MODEL1";
    p.version_hi = 1;
    p.version_lo = 2;
    return EncodeHighBitBlock(records, test::RecordBytes(records), p, BlockKey{0x41, 0x9C, 0x77});
  };
  const std::vector<uint8_t> block = high_bit(2);
  ASSERT_EQ(WriteBlockOgg(ogg, block, false, ""), kOggWritten);
  EXPECT_TRUE(HoldsOnlyBlock(ogg, block));
  EXPECT_FALSE(HoldsOnlyBlock(ogg, high_bit(3)));
  ASSERT_EQ(MusicFileIo::Append(ogg, MakeOggTrailer(MakePseudoFrame(block))), MusicFileIo::Status::kOk);
  EXPECT_FALSE(HoldsOnlyBlock(ogg, block));  // a comment and a trailer
}

// Two writers of one file at once: the second waits for the first, and
// gives up with a clear message when the first takes too long.
TEST_F(TextMarkingTest, ASecondWriterOfTheSameFileWaitsThenGivesUp) {
  const std::string song = Copy("mp3/mpeg1-cbr-stereo.mp3", "song.mp3");
  const std::string before = dir.Read("song.mp3");
  {
    MusicFileLock other(song);
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(EmbedLyricsText(song, kLyrics, {}, "", sink), kFileBusy);
    EXPECT_EQ(Shown(), song + ": another program is changing the file; try again when it has finished\n");
    EXPECT_EQ(dir.Read("song.mp3"), before);
  }
  auto other = std::make_unique<MusicFileLock>(song);
  std::thread finish([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.reset();
  });
  EXPECT_EQ(EmbedLyricsText(song, kLyrics, {}, "", sink), kMarked);  // after waiting
  finish.join();
}

// A name of 250 bytes is marked (the temporary file's name fits too), and
// temporary files that killed writes of it left behind are removed.
TEST_F(TextMarkingTest, LongNamesAreMarkedAndLeftoversOfKilledWritesRemoved) {
  const std::string name = std::string(246, 'n') + ".mp3";
  const std::string song = Copy("mp3/mpeg1-cbr-stereo.mp3", name);  // no tag: the file is rewritten
  std::string stale = TemporaryFiles::Template(song);
  stale.replace(stale.size() - 6, 6, "Kill3d");
  dir.Write(fs::path(stale).filename().string(), std::string(12000, 'x'));
  ASSERT_EQ(EmbedLyricsText(song, kLyrics, {}, "", sink), kMarked) << Shown();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(ReadFileBlock(song).state, 0);
}

// A rewrite splits a hard link; the user is told, the other name keeps the
// old content.
TEST_F(TextMarkingTest, ASplitHardLinkIsReported) {
  const std::string song = Copy("mp3/mpeg1-cbr-stereo.mp3", "song.mp3");
  ASSERT_EQ(::link(song.c_str(), dir.Path("same.mp3").c_str()), 0);
  ASSERT_EQ(EmbedLyricsText(song, kLyrics, {}, "", sink), kMarked);  // no tag: rewritten
  EXPECT_EQ(Shown(), song +
                         ": it had 2 names (hard links); it was written as a new file under this name, "
                         "and the other names keep the old content\n");
  EXPECT_EQ(ReadFileBlock(dir.Path("same.mp3")).state, kStateNoTag);
}

}  // namespace
}  // namespace zef
