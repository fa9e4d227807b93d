// SPDX-License-Identifier: GPL-3.0-or-later
// WMA attributes and the file information record: reading, writing, play time.
#include "media/wma_attributes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "media/file_play_time.h"
#include "media/id3_tags.h"
#include "media/mp3_play_time.h"
#include "media/ogg_info.h"
#include "platform/code_page.h"
#include "platform/message_sink.h"
#include "support/fixtures.h"
#include "wma_test_support.h"
#include "zef/file_info_reader.h"

namespace zef {
namespace {

using test::Bytes;

class WmaAttributesTest : public test::WmaTest {
 protected:
  // Runs ReadTags with the fixture's message sink; `ok`, when given, receives ReadTags' own
  // result, while the record is returned whether or not the read succeeded.
  FileInfo Read(const std::string& path, bool* ok = nullptr) {
    FileInfo info;
    bool read = ReadTags(path, info, false, sink);
    if (ok != nullptr) *ok = read;
    return info;
  }
  RecordingMessageSink sink;
};

TEST_F(WmaAttributesTest, RecordOfATaggedFile) {
  bool ok = false;
  FileInfo info = Read(test::WmaFixture("tagged.wma"), &ok);
  EXPECT_TRUE(ok);
  EXPECT_STREQ(info.title, "Morning Song");
  EXPECT_STREQ(info.artist, "The Examples");
  EXPECT_STREQ(info.album, "Fixture Album");
  EXPECT_STREQ(info.year, "2004");
  EXPECT_STREQ(info.comment, "A tagged fixture");
  EXPECT_EQ(info.genre, 13);
  EXPECT_EQ(info.play_time_cs, 102);  // 1.021 s
  EXPECT_EQ(info.bit_rate, 32000);
  EXPECT_EQ(info.seekable, 1);
  // A file without a "WM/Lyrics" attribute gives marking state 3; the record's model name stays
  // empty.
  EXPECT_EQ(info.marking_state, 3);  // no "WM/Lyrics"
  EXPECT_STREQ(info.model_name, "");
}

TEST_F(WmaAttributesTest, MarkingStateOfTheLyricsAttribute) {
  EXPECT_EQ(Read(test::WmaFixture("short-lyrics.wma")).marking_state, 8);  // 40 bytes
  EXPECT_EQ(Read(test::WmaFixture("plain.wma")).marking_state, 3);
  // A value of 69 bytes is still too short; 70 bytes is taken for a block
  // (this one names no model).
  for (auto [size, state] : {std::pair{69, 8}, std::pair{70, 6}}) {
    // Each size gets its own copy of tagged.wma, so the two writes do not see each other's lyrics.
    const std::string path = Copy("tagged.wma", "lyrics" + std::to_string(size) + ".wma");
    ASSERT_TRUE(WriteWmaAttribute(path, kWmaLyrics, WmaValue::Binary(Bytes(size, 'x'))));
    EXPECT_EQ(Read(path).marking_state, state) << size;
  }
}

TEST_F(WmaAttributesTest, LongTextsAreCutWithoutSplittingACharacter) {
  FileInfo info = Read(test::WmaFixture("long-texts.wma"));
  // 40 syllables of 2 bytes in CP949: 31 fit in 63 bytes.
  std::string title;
  for (int i = 0; i < 31; ++i) title += "\xB0\xA1";
  EXPECT_EQ(std::string(info.title), title);
  // Single-byte text fills all 63 bytes; the CP949 title stops at 62, since a 32nd two-byte
  // syllable would need 64.
  EXPECT_EQ(std::strlen(info.artist), 63u);
  EXPECT_EQ(std::string(info.artist, 3), "abc");
  EXPECT_STREQ(info.year, "2004-05");
}

TEST_F(WmaAttributesTest, ProtectedAndBrokenFiles) {
  FileInfo info = Read(test::WmaFixture("protected.wma"));
  EXPECT_EQ(info.play_time_cs, FileInfo::kPlayTimeProtected);
  EXPECT_STREQ(info.title, "Morning Song");  // the texts are still read

  bool ok = true;
  // Both a file that is not ASF and a missing path must give ok false, the broken play time,
  // marking state 3 and an empty title.
  const std::string broken = dir.Write("broken.wma", "not a media file at all");
  for (const std::string& path : {broken, dir.Path("missing.wma")}) {
    info = Read(path, &ok);
    EXPECT_FALSE(ok) << path;
    EXPECT_EQ(info.play_time_cs, FileInfo::kPlayTimeBroken) << path;
    EXPECT_EQ(info.marking_state, 3) << path;
    EXPECT_STREQ(info.title, "") << path;
  }
}

// Sets the play duration of a WMA file's File Properties Object.
void SetPlayDuration(const std::string& path, uint64_t play_duration) {
  // The GUID is searched for in the header bytes and the found position is then used as a position
  // in the whole file; +64 steps over the object header, file id and three 8-byte fields to the
  // play duration.
  Bytes file = test::ReadBytes(path);
  const Bytes header = test::HeaderOf(file);
  auto at = std::search(header.begin(), header.end(), AsfHeader::kFilePropertiesGuid.begin(),
                        AsfHeader::kFilePropertiesGuid.end());
  ASSERT_NE(at, header.end());
  const size_t field = static_cast<size_t>(at - header.begin()) + 64;
  for (int i = 0; i < 8; ++i) file[field + i] = static_cast<uint8_t>(play_duration >> (8 * i));
  test::WriteBytes(path, file);
}

TEST_F(WmaAttributesTest, DurationToCentiseconds) {
  // 100,000 units of 100 ns make one centisecond: 2.4e9 gives 24000, 99,999 rounds down to 0, and
  // ~0 is clamped to INT32_MAX rather than wrapping.
  EXPECT_EQ(PlayTimeFromDuration(2'400'000'000ull), 24000);
  EXPECT_EQ(PlayTimeFromDuration(99'999), 0);
  EXPECT_EQ(PlayTimeFromDuration(~0ull), INT32_MAX);

  // The same figure from a file: its play duration holds the 3100 ms preroll.
  const std::string path = Copy("tagged.wma");
  // The preroll of 3100 ms (31,000,000 units) is taken off, so both ReadTags and FilePlayTime give
  // 24000 centiseconds.
  SetPlayDuration(path, 2'400'000'000ull + 31'000'000ull);
  EXPECT_EQ(Read(path).play_time_cs, 24000);
  EXPECT_EQ(FilePlayTime(path, sink), 24000);
  EXPECT_EQ(FileBitRate(path, sink), 32000);
  // A missing file gives a play time of 0 here, not the broken marker that ReadTags puts in the
  // record.
  EXPECT_EQ(FilePlayTime(dir.Path("missing.wma"), sink), 0);
}

TEST_F(WmaAttributesTest, PlayTimeAndBitRateChooseTheReaderByExtension) {
  // The same WMA fixture under an .asf extension is read by the WMA reader and gives the same
  // figures.
  for (const std::string& path : {test::WmaFixture("tagged.wma"), Copy("tagged.wma", "tagged.asf")}) {
    EXPECT_EQ(FilePlayTime(path, sink), 102) << path;
    EXPECT_EQ(FileBitRate(path, sink), 32000) << path;
  }
  // OGG and MP3 files get the figures of their own readers.
  const std::string ogg = test::Fixture("ogg/plain.ogg");
  FileInfo info;
  ASSERT_TRUE(ReadOggInfo(ogg, info));
  EXPECT_EQ(FilePlayTime(ogg, sink), info.play_time_cs);
  EXPECT_EQ(FileBitRate(ogg, sink), info.bit_rate);
  EXPECT_EQ(info.bit_rate, 24000);
  for (const char* name : {"mpeg1-cbr-stereo.mp3", "mpeg1-vbr-xing.mp3"}) {
    const std::string mp3 = test::Fixture(std::string("mp3/") + name);
    int bit_rate = 0;
    // The figures FilePlayTime and FileBitRate give for MP3 must match those from Mp3PlayTime,
    // including the bit rate it returns through `bit_rate`.
    const int play_time = Mp3PlayTime(mp3, bit_rate, 0, sink);
    EXPECT_GT(play_time, 0) << name;
    EXPECT_EQ(FilePlayTime(mp3, sink), play_time) << name;
    EXPECT_EQ(FileBitRate(mp3, sink), bit_rate) << name;
  }
  // For the Xing VBR fixture the bit rate is the kBitRateVbr marker, not a number of bits per
  // second.
  EXPECT_EQ(FileBitRate(test::Fixture("mp3/mpeg1-vbr-xing.mp3"), sink), FileInfo::kBitRateVbr);
}

TEST_F(WmaAttributesTest, PlayTimeOfAProtectedFileNeedsAWmDrmModel) {
  const std::string path = test::WmaFixture("protected.wma");
  ASSERT_TRUE(SelectModel(0));  // MODEL1: no WM DRM
  EXPECT_EQ(FilePlayTime(path, sink), 0);
  ASSERT_TRUE(SelectModel(1));  // MODEL2: WM DRM
  EXPECT_EQ(FilePlayTime(path, sink), 102);
}

TEST_F(WmaAttributesTest, GenreNumber) {
  struct Case {
    std::u16string text;
    std::optional<int> genre;
  } cases[] = {
      {u"(13)", 13},        {u"(0)", 0},
      {u"(255)", 255},      {u"(256)", std::nullopt},
      {u"13", 13},          {u"Rock", std::nullopt},
      {u"(", std::nullopt}, {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The number may be bare or in parentheses and must be 0 to 255; "(256)", words, an open
    // parenthesis alone and an empty string give no genre.
    EXPECT_EQ(GenreFromGenreId(c.text), c.genre) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(WmaAttributesTest, WriteTagsWritesTheSixTextsAndNothingElse) {
  const std::string path = Copy("short-lyrics.wma");
  const Bytes audio = test::AudioOf(test::ReadBytes(path));
  FileInfo info;
  info.Clear();
  // The title is given in CP949 and comes back from the editor as the two UTF-16 code units below.
  const std::string korean = "\xC7\xD1\xB1\xDB";  // two Hangul syllables in CP949
  std::strcpy(info.title, ("New title " + korean).c_str());
  std::strcpy(info.artist, "New artist");
  std::strcpy(info.album, "New album");
  std::strcpy(info.year, "1999");
  std::strcpy(info.comment, "New comment");
  // The genre number is stored as the text "(7)" in WM/GenreID.
  info.genre = 7;
  ASSERT_TRUE(WriteTags(path, info, false));

  FileInfo back = Read(path);
  EXPECT_EQ(std::string(back.title), "New title " + korean);
  EXPECT_STREQ(back.artist, "New artist");
  EXPECT_STREQ(back.album, "New album");
  EXPECT_STREQ(back.year, "1999");
  EXPECT_STREQ(back.comment, "New comment");
  EXPECT_EQ(back.genre, 7);
  EXPECT_EQ(back.marking_state, 8);  // the lyrics attribute is untouched
  // The audio bytes must be unchanged by the rewrite; WM/Composer and WM/TrackNumber keep their
  // old values and types.
  EXPECT_EQ(test::AudioOf(test::ReadBytes(path)), audio);

  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  EXPECT_EQ(editor.Attribute("Title"), WmaValue::Text(u"New title \uD55C\uAE00"));
  EXPECT_EQ(editor.Attribute("WM/GenreID"), WmaValue::Text(u"(7)"));
  EXPECT_EQ(editor.Attribute("WM/Composer"), WmaValue::Text(u"Someone Else"));
  EXPECT_EQ(editor.Attribute("WM/TrackNumber"), WmaValue::Dword(7));
}

TEST_F(WmaAttributesTest, WritingAProtectedFileNeedsAWmDrmModel) {
  const std::string path = Copy("protected.wma");
  const Bytes before = test::ReadBytes(path);
  FileInfo info;
  info.Clear();
  std::strcpy(info.title, "Changed");
  ASSERT_TRUE(SelectModel(0));  // MODEL1: no WM DRM
  // With model 0 both write paths fail and the file stays byte for byte as before; with model 1
  // the single-attribute write succeeds.
  EXPECT_FALSE(WriteTags(path, info, false));
  EXPECT_FALSE(WriteWmaAttribute(path, info, kWmaTitle));
  EXPECT_EQ(test::ReadBytes(path), before);
  ASSERT_TRUE(SelectModel(1));  // MODEL2: WM DRM
  EXPECT_TRUE(WriteWmaAttribute(path, info, kWmaTitle));
  EXPECT_STREQ(Read(path).title, "Changed");
  EXPECT_FALSE(WriteTags(dir.Path("missing.wma"), info, false));
}

TEST_F(WmaAttributesTest, ReadOnlyTableEntriesAreNeverWritten) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  FileInfo info;
  info.Clear();
  // Duration, bit rate and seekable are read-only, as are -1 and 10 as indices; for the FileInfo
  // overload the lyrics entry is read-only too.
  for (int index : {kWmaDuration, kWmaBitrate, kWmaSeekable, kWmaLyrics, -1, 10}) {
    EXPECT_FALSE(WriteWmaAttribute(path, info, index)) << index;
  }
  for (int index : {kWmaDuration, kWmaBitrate, kWmaSeekable, -1, 10}) {
    EXPECT_FALSE(WriteWmaAttribute(path, index, WmaValue::Dword(5))) << index;
  }
  // None of the refused writes may touch the file.
  EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(WmaAttributesTest, WriteWithAnOpenEditorFlushesEachAttribute) {
  const std::string path = Copy("tagged.wma");
  FileInfo info;
  info.Clear();
  std::strcpy(info.artist, "Through the editor");
  WmaEditor editor;
  ASSERT_EQ(OpenWmaEditor(path, editor), 0);
  // Through an open editor the attribute is written to the file at once: a separate read of the
  // path already sees it, with no Flush call.
  ASSERT_TRUE(WriteWmaAttribute(editor, info, kWmaAuthor));
  EXPECT_STREQ(Read(path).artist, "Through the editor");
  FileInfo into;
  into.Clear();
  EXPECT_TRUE(ReadWmaAttribute(editor, into, kWmaAuthor));
  EXPECT_STREQ(into.artist, "Through the editor");
  // A missing attribute gives false and leaves the record's field unchanged, here the 0 left by
  // Clear.
  EXPECT_FALSE(ReadWmaAttribute(editor, into, kWmaLyrics));  // missing
  EXPECT_EQ(into.marking_state, 0);                          // left as it was
}

}  // namespace
}  // namespace zef
