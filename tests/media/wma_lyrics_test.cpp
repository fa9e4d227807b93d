// SPDX-License-Identifier: GPL-3.0-or-later
// Lyrics blocks in WMA files: writing, reading back, removal.
#include "zef/wma_lyrics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "media/id3_tags.h"
#include "media/wma_attributes.h"
#include "media/wma_protection.h"
#include "platform/message_sink.h"
#include "support/test_blocks.h"
#include "wma_test_support.h"
#include "zef/block_encoder.h"
#include "zef/file_info_reader.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

using test::Bytes;

// The hi and lo bytes are the player version written into the block. WmaTest's catalogue holds
// MODEL1 at 1.2 and MODEL2 at 0.9, so a model and version pair that matches it gives marking state
// 100. The 64 is read back as the block's kbit/s byte.
Bytes Block(const std::string& model, uint8_t hi, uint8_t lo, int lines = 3) {
  return test::PlainTestBlock(lines, model, hi, lo, 150, u"a line of lyrics", 64);
}

class WmaLyricsTest : public test::WmaTest {
 protected:
  // A fresh FileInfo on each call, with messages going to sink, so a result reflects only the file
  // as it is now.
  FileInfo Read(const std::string& path) {
    FileInfo info;
    ReadTags(path, info, false, sink);
    return info;
  }
  // The attributes that no lyrics operation may change.
  static void ExpectOthersUnchanged(const std::string& path) {
    // A failed ASSERT inside this helper returns only from the helper, so the calling test carries
    // on after it.
    WmaEditor editor;
    ASSERT_NE(editor.Open(path), 11) << path;
    // These are the tagged fixture's own values, and every lyrics write or removal below must
    // leave them as they were.
    EXPECT_EQ(editor.Attribute("Title"), WmaValue::Text(u"Morning Song")) << path;
    EXPECT_EQ(editor.Attribute("Author"), WmaValue::Text(u"The Examples")) << path;
    EXPECT_EQ(editor.Attribute("WM/AlbumTitle"), WmaValue::Text(u"Fixture Album")) << path;
    EXPECT_EQ(editor.Attribute("WM/Composer"), WmaValue::Text(u"Someone Else")) << path;
    EXPECT_EQ(editor.Attribute("WM/TrackNumber"), WmaValue::Dword(7)) << path;
  }
  // Collects what ReadTags reports. It lives in the fixture so that Read can hand it over on every
  // call.
  RecordingMessageSink sink;
};

TEST_F(WmaLyricsTest, WrittenBlockReadsBackAndMarksTheFile) {
  const std::string path = Copy("tagged.wma");
  // The bytes after the ASF header are taken before the write. Comparing them afterwards shows
  // that the write changed only the header.
  const Bytes audio = test::AudioOf(test::ReadBytes(path));
  const Bytes block = Block("MODEL1", 1, 2);
  ASSERT_EQ(WriteLyricsWma(path, block), kWriteOk);

  Bytes back;
  ASSERT_TRUE(ReadLyricsBlockWma(path, back));
  EXPECT_EQ(back, block);
  FileInfo info = Read(path);
  EXPECT_EQ(info.marking_state, 100);
  EXPECT_STREQ(info.model_name, "MODEL1");
  EXPECT_EQ(info.block_byte1, 3);   // record count
  EXPECT_EQ(info.block_byte2, 64);  // kbit/s
  EXPECT_EQ(info.play_time_cs, 102);
  ExpectOthersUnchanged(path);
  EXPECT_EQ(test::AudioOf(test::ReadBytes(path)), audio);
}

// A block is marked 100 only when its model and its version both match the catalogue. MODEL1 at
// 1.3 gives 7, and an unknown model gives 6 with an empty name.
TEST_F(WmaLyricsTest, MarkingStateAgainstTheCatalogue) {
  struct Case {
    const char* model;
    uint8_t hi, lo;
    int state;
    const char* name;
  } cases[] = {
      {"MODEL1", 1, 2, 100, "MODEL1"},
      {"MODEL1", 1, 3, 7, "MODEL1"},
      {"UNKNOWN", 1, 2, 6, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so a block written by an earlier case cannot decide the
    // next one.
    const std::string path = Copy("tagged.wma");
    ASSERT_EQ(WriteLyricsWma(path, Block(c.model, c.hi, c.lo)), kWriteOk);
    FileInfo info = Read(path);
    EXPECT_EQ(info.marking_state, c.state) << c.model << " " << int{c.lo};
    EXPECT_STREQ(info.model_name, c.name);
  }
}

TEST_F(WmaLyricsTest, TheLyricsWriterSendsWmaAndAsfFilesToTheAttribute) {
  // Both the lower-case .wma name and the upper-case .ASF name must reach the WMA attribute
  // writer.
  for (const std::string name : {"song.wma", "song.ASF"}) {
    const std::string path = Copy("tagged.wma", name);
    const Bytes audio = test::AudioOf(test::ReadBytes(path));
    std::vector<LineRecord> records = {MakeVariableRecord(8, 100, u"first"),
                                       MakeVariableRecord(8, 200, u"second")};
    // The byte total is the sum of the two record sizes. The 2 passed after it is the record
    // count, which comes back as block_byte1.
    const int32_t bytes = static_cast<int32_t>(records[0].size() + records[1].size());
    ASSERT_EQ(WriteLyricsMp3Wma(path, records, bytes, 2, 64, ""), kWriteOk) << name;
    const Bytes file = test::ReadBytes(path);
    // HeaderSize gives an empty optional when the bytes no longer start with an ASF header object.
    EXPECT_TRUE(AsfHeader::HeaderSize(file)) << name << ": no longer starts with its ASF header";
    EXPECT_EQ(test::AudioOf(file), audio) << name;
    FileInfo info = Read(path);
    EXPECT_EQ(info.marking_state, 100) << name;
    EXPECT_EQ(info.block_byte1, 2) << name;
    // Removal reports true here because a block was just written. This also cleans up the copy.
    EXPECT_TRUE(RemoveLyrics(path)) << name;
  }
}

TEST_F(WmaLyricsTest, RemovalLeavesAnEmptyValue) {
  const std::string path = Copy("tagged.wma");
  ASSERT_EQ(WriteLyricsWma(path, Block("MODEL1", 1, 2)), kWriteOk);
  ASSERT_TRUE(RemoveLyrics(path));

  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  // Removal keeps the WM/Lyrics attribute and leaves it as an empty binary value. It does not
  // delete the attribute.
  EXPECT_EQ(editor.Attribute("WM/Lyrics"), WmaValue::Binary(Bytes{}));
  // The editor is closed before the file is opened again by ReadLyricsBlockWma and ReadTags.
  editor.Close();
  Bytes back;
  EXPECT_FALSE(ReadLyricsBlockWma(path, back));
  FileInfo info = Read(path);
  EXPECT_EQ(info.marking_state, 8);  // an empty value is too short for a block
  EXPECT_STREQ(info.model_name, "");
  ExpectOthersUnchanged(path);

  // Nothing left to remove: the file is not touched again.
  const Bytes after = test::ReadBytes(path);
  // A second removal finds only the empty value, returns false and leaves the bytes as they were.
  // A never-marked copy and a file that is not WMA at all also give false.
  EXPECT_FALSE(RemoveLyrics(path));
  EXPECT_FALSE(RemoveLyrics(Copy("tagged.wma", "never-marked.wma")));
  EXPECT_EQ(test::ReadBytes(path), after);
  EXPECT_FALSE(RemoveLyrics(dir.Write("broken.wma", "garbage")));
}

TEST_F(WmaLyricsTest, ShortValueIsNotABlockButIsRemoved) {
  // In this fixture WM/Lyrics holds 40 bytes. The raw reader still returns them, and removal takes
  // them out like any block.
  const std::string path = Copy("short-lyrics.wma");
  Bytes back;
  EXPECT_TRUE(ReadLyricsBlockWma(path, back));
  EXPECT_EQ(back.size(), 40u);
  EXPECT_TRUE(RemoveLyrics(path));
  EXPECT_FALSE(ReadLyricsBlockWma(path, back));
}

TEST_F(WmaLyricsTest, CopyPathReceivesTheLyricsInstead) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  const Bytes block = Block("MODEL1", 1, 2);
  const std::string copy = dir.Path("copy.wma");
  // Given a different third path, the write goes to a new file at that path and the source keeps
  // its bytes.
  ASSERT_EQ(WriteLyricsWma(path, block, copy), kWriteOk);
  EXPECT_EQ(test::ReadBytes(path), before);
  Bytes back;
  ASSERT_TRUE(ReadLyricsBlockWma(copy, back));
  EXPECT_EQ(back, block);
  ExpectOthersUnchanged(copy);
  EXPECT_EQ(WriteLyricsWma(path, block, copy), kWriteWmaFailed);  // the copy exists now
  EXPECT_EQ(WriteLyricsWma(path, block, path), kWriteOk);         // the same path is no copy
}

TEST_F(WmaLyricsTest, ReadOnlyFileIsMarkedAndStaysReadOnly) {
  const std::string path = Copy("tagged.wma");
  // A read-only file can still be marked and cleaned. Masking with 07777 compares every permission
  // bit, so any change to the mode would fail.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(WriteLyricsWma(path, Block("MODEL1", 1, 2)), kWriteOk);
  EXPECT_EQ(Read(path).marking_state, 100);
  ASSERT_TRUE(RemoveLyrics(path));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

TEST_F(WmaLyricsTest, BlockTooLargeToReadBackIsRefused) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  // One byte over kMaxWmaLyricsBlock is refused with the file untouched. Exactly
  // kMaxWmaLyricsBlock bytes is accepted and reads back in full.
  EXPECT_EQ(WriteLyricsWma(path, Bytes(kMaxWmaLyricsBlock + 1, 1)), kWriteWmaFailed);
  EXPECT_EQ(test::ReadBytes(path), before);
  ASSERT_EQ(WriteLyricsWma(path, Bytes(kMaxWmaLyricsBlock, 1)), kWriteOk);
  Bytes back;
  ASSERT_TRUE(ReadLyricsBlockWma(path, back));
  EXPECT_EQ(back.size(), kMaxWmaLyricsBlock);
}

TEST_F(WmaLyricsTest, ProtectedFileNeedsAWmDrmModelToBeMarked) {
  const std::string path = Copy("protected.wma");
  const Bytes block = Block("MODEL2", 0, 9);
  Bytes back;
  // Writing to a protected file depends on the selected model. Reading the block back does too,
  // but the record reader and removal do not.
  ASSERT_TRUE(SelectModel(0));  // MODEL1: no WM DRM
  EXPECT_EQ(WriteLyricsWma(path, block), kWriteWmaFailed);
  ASSERT_TRUE(SelectModel(1));  // MODEL2: WM DRM
  ASSERT_EQ(WriteLyricsWma(path, block), kWriteOk);
  EXPECT_TRUE(ReadLyricsBlockWma(path, back));
  ASSERT_TRUE(SelectModel(0));
  EXPECT_FALSE(ReadLyricsBlockWma(path, back));
  EXPECT_EQ(Read(path).marking_state, 100);  // the record reader reads it all the same
  EXPECT_TRUE(RemoveLyrics(path));           // removal opens protected files
  EXPECT_EQ(CheckWmaProtection(path), 103);
}

// After every kind of WMA write, an independent reader still opens the file
// and finds the same audio length.
TEST_F(WmaLyricsTest, WrittenFilesOpenInFfprobe) {
  // The check needs an outside program, so it is skipped rather than failed when ffprobe is
  // missing.
  if (!test::HaveFfprobe()) GTEST_SKIP() << "ffprobe is not installed (Debian package ffmpeg): check skipped";
  ASSERT_TRUE(SelectModel(1));  // WM DRM, so that the protected file is written too
  FileInfo info;
  // Cleared first, so the title is the only field that WriteTags and WriteWmaAttribute carry.
  info.Clear();
  std::strcpy(info.title, "Written title");

  std::vector<std::pair<std::string, std::string>> written;  // path, title expected
  const std::string tags = Copy("tagged.wma", "tags.wma");
  ASSERT_TRUE(WriteTags(tags, info, false));
  written.emplace_back(tags, "Written title");
  const std::string lyrics = Copy("tagged.wma", "lyrics.wma");
  ASSERT_EQ(WriteLyricsWma(lyrics, Block("MODEL1", 1, 2)), kWriteOk);
  written.emplace_back(lyrics, "Morning Song");
  const std::string removed = Copy("short-lyrics.wma", "removed.wma");
  ASSERT_TRUE(RemoveLyrics(removed));
  written.emplace_back(removed, "Morning Song");
  const std::string plain = Copy("plain.wma");
  ASSERT_TRUE(WriteWmaAttribute(plain, info, kWmaTitle));
  written.emplace_back(plain, "Written title");
  const std::string guarded = Copy("protected.wma");
  ASSERT_EQ(WriteLyricsWma(guarded, Block("MODEL2", 0, 9)), kWriteOk);
  written.emplace_back(guarded, "Morning Song");

  for (const auto& [path, title] : written) {
    // Ffprobe joins ffprobe's output lines with '|'. Every case must therefore give the fixtures'
    // duration followed by the title that its write left.
    EXPECT_EQ(test::Ffprobe(path), "duration=1.021000|TAG:title=" + title + "|") << path;
  }
}

}  // namespace
}  // namespace zef
