// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/id3_tags.h"

#include <gtest/gtest.h>

#include "lyrics/model_catalogue.h"
#include "media/file_classification.h"
#include "platform/message_sink.h"
#include "support/id3_builder.h"
#include "support/temp_dir.h"
#include "zef/block_encoder.h"
#include "zef/file_info_reader.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;

// Builds a 128-byte ID3v1 trailer with "TAG" at 0, the title at 3 and the artist at 33. Each text
// is cut to 30 bytes and zero-padded, the year "2001" sits at 93 and the genre is the last byte.
// The album and comment stay zero.
Bytes Id3v1(const std::string& title, const std::string& artist, uint8_t genre = 17) {
  Bytes t(128, 0);
  std::memcpy(t.data(), "TAG", 3);
  std::memcpy(t.data() + 3, title.data(), std::min<size_t>(title.size(), 30));
  std::memcpy(t.data() + 33, artist.data(), std::min<size_t>(artist.size(), 30));
  std::memcpy(t.data() + 93, "2001", 4);
  t[127] = genre;
  return t;
}

class Id3TagsTest : public ::testing::Test {
 protected:
  // Each test starts with a catalogue holding only MODEL1 at version 1.2, which is what the
  // MarkingStates block is encoded for. LoadCatalogue must return 1 for it.
  void SetUp() override {
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n")), 1);
  }
  void TearDown() override { FreeCatalogue(); }
  // Writes the bytes into the temporary directory under the name (a.mp3 by default) and returns
  // the full path.
  std::string Put(const Bytes& b, const std::string& name = "a.mp3") {
    return dir.Write(name, std::string(b.begin(), b.end()));
  }
  FileInfo Read(const std::string& path) {
    FileInfo info;
    ReadTags(path, info, true, sink);
    return info;
  }
  test::TempDir dir;
  RecordingMessageSink sink;
};

TEST_F(Id3TagsTest, Id3v1TextsAreTrimmedWithinTheirFields) {
  // A full-width title with leading blanks must not pull in the artist's bytes.
  Bytes file = test::FakeAudio(500);
  // The title is exactly 30 bytes (3 blanks, 24 characters, 3 blanks), so its field ends with no
  // zero before the artist at offset 33.
  Append(file, Id3v1("   Title padded with blanks   ", "Artist"));
  std::string path = Put(file);
  FileInfo info = Read(path);
  EXPECT_STREQ(info.title, "Title padded with blanks");
  EXPECT_STREQ(info.artist, "Artist");
  EXPECT_STREQ(info.year, "2001");
  EXPECT_EQ(info.genre, 17);
  EXPECT_EQ(info.marking_state, 3);  // no ID3v2 tag
}

TEST_F(Id3TagsTest, WritingId3v1AppendsOnceThenOverwrites) {
  const Bytes audio = test::FakeAudio(700);
  std::string path = Put(audio);
  FileInfo info;
  info.Clear();
  std::strcpy(info.title, "A title longer than the thirty bytes of its field");
  std::strcpy(info.artist, "Someone");
  info.genre = 3;
  ASSERT_TRUE(WriteId3v1(path, info));
  // The first write adds one 128-byte trailer after the audio. The second write replaces that
  // trailer in place, so the size stays at audio plus 128 and the audio bytes are unchanged.
  EXPECT_EQ(dir.Read("a.mp3").size(), audio.size() + 128);
  std::strcpy(info.artist, "Someone else");
  ASSERT_TRUE(WriteId3v1(path, info));
  std::string bytes = dir.Read("a.mp3");
  ASSERT_EQ(bytes.size(), audio.size() + 128);
  EXPECT_EQ(bytes.substr(0, audio.size()), std::string(audio.begin(), audio.end()));
  FileInfo back = Read(path);
  // The title that was too long comes back as its first 30 bytes.
  EXPECT_STREQ(back.title, "A title longer than the thirty");
  EXPECT_STREQ(back.artist, "Someone else");
  EXPECT_EQ(back.genre, 3);
}

TEST_F(Id3TagsTest, MarkingStates) {
  BlockParams params;
  params.model_name = "MODEL1";
  params.version_hi = 1;
  params.version_lo = 2;
  params.bit_rate_kbps = 128;
  std::vector<LineRecord> records = {MakeVariableRecord(8, 100, u"x")};
  const Bytes block = EncodePlainBlock(records, 8, params, BlockKey{});

  std::string marked = Put(test::FakeAudio(900), "marked.mp3");
  // Marking states as read back: 100 when the block's model and version are in the catalogue, 7
  // when the model is present but its version differs, 6 when the model is absent. A file with
  // only an ID3v2 tag gives 5, a file without one gives 3, and a missing file gives 2.
  ASSERT_EQ(WriteBlockMp3(marked, block, ""), kWriteOk);
  FileInfo info = Read(marked);
  EXPECT_EQ(info.marking_state, 100);
  EXPECT_STREQ(info.model_name, "MODEL1");
  EXPECT_EQ(info.block_byte1, 1);    // low byte of the record count
  EXPECT_EQ(info.block_byte2, 128);  // bit rate

  // The catalogue's model now reads another block version.
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=3\n")), 1);
  EXPECT_EQ(Read(marked).marking_state, 7);
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[OTHER]\nName=OTHER\nHiVersion=1\nLoVersion=2\n")), 1);
  EXPECT_EQ(Read(marked).marking_state, 6);

  Bytes tagged = test::Id3Tag(test::Id3Frame("TIT2", test::TextFrameData("t")), 50);
  Append(tagged, test::FakeAudio(300));
  EXPECT_EQ(Read(Put(tagged, "tagged.mp3")).marking_state, 5);
  FileInfo missing;
  EXPECT_FALSE(ReadMp3Info(dir.Path("missing.mp3"), missing, sink));
  EXPECT_EQ(missing.marking_state, 2);
}

// The three full prefixes give code 104 and make Read set the protected play time. The shortened
// "NETSYNC" and "WizMax_" give 0, and a missing file gives 11. Every case rewrites the same
// drm.mp3.
TEST_F(Id3TagsTest, DrmWrapperMarksTheFileProtected) {
  struct Case {
    std::string head;
    int code;
  } cases[] = {{"NETSYNC_DRM", 104}, {"MaDRM_{", 104}, {"WizMax_{", 104}, {"NETSYNC", 0}, {"WizMax_", 0}};
  for (const Case& c : cases) {
    std::string path = dir.Write("drm.mp3", c.head);  // shorter than 16 bytes: the rest reads as zero
    EXPECT_EQ(CheckMp3Protection(path), c.code) << c.head;
    FileInfo info = Read(path);
    EXPECT_EQ(info.play_time_cs == FileInfo::kPlayTimeProtected, c.code == 104) << c.head;
  }
  EXPECT_EQ(CheckMp3Protection(dir.Path("none.mp3")), 11);
}

TEST_F(Id3TagsTest, StrayId3v2TagLeavesAnOggFile) {
  Bytes ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  Bytes file = test::Id3Tag(test::Id3Frame("TIT2", test::TextFrameData("t")), 20);
  Append(file, ogg);
  std::string path = Put(file, "a.ogg");
  // After stripping, the file is exactly the Ogg bytes. A second call finds no tag and returns
  // false. The same bytes under a .mp3 name are also refused, so the result depends on the name as
  // well as on the content.
  ASSERT_TRUE(StripId3v2FromOgg(path));
  EXPECT_EQ(dir.Read("a.ogg"), std::string(ogg.begin(), ogg.end()));
  EXPECT_FALSE(StripId3v2FromOgg(path));
  EXPECT_FALSE(StripId3v2FromOgg(Put(file, "b.mp3")));
}

TEST(Id3v1Policy, OutOfRangeSettingsMeanKeep) {
  EXPECT_EQ(Id3v1PolicyFromSetting(1), Id3v1Policy::kModify);
  EXPECT_EQ(Id3v1PolicyFromSetting(3), Id3v1Policy::kWriteIfMissing);
  // Only settings 1 and 3 choose an action. Any other value, including 0, 2, negatives and values
  // past 3, keeps the existing tag.
  for (int v : {0, 2, 4, -1}) EXPECT_EQ(Id3v1PolicyFromSetting(v), Id3v1Policy::kKeep) << v;
  EXPECT_STREQ(Id3v1PolicyLabel(Id3v1Policy::kKeep), " ID3v1 tag doesn't modify.");
}

}  // namespace
}  // namespace zef
