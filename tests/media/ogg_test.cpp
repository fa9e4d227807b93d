// SPDX-License-Identifier: GPL-3.0-or-later
// Ogg Vorbis: the comment header rewriter, the file reader, and embedding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lyrics/model_catalogue.h"
#include "media/id3_tags.h"
#include "media/ogg_comment_editor.h"
#include "media/ogg_info.h"
#include "platform/music_file_io.h"
#include "support/fixtures.h"
#include "support/ogg_reader.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_encoder.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {
namespace {

using Bytes = std::vector<uint8_t>;
// The fixture folder ends with its separator, so file names can be appended to it directly.
const std::string kData = test::Fixture("ogg/");

class OggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loads two models for the block tests, and LoadCatalogue is expected to report both sections.
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n"
                                      "[MODEL2]\nName=MODEL2\nHiVersion=0\nLoVersion=9\n")),
              2);
  }
  // The catalogue is freed after each test, so no test sees another test's catalogue.
  void TearDown() override { FreeCatalogue(); }

  // Tests change a copy in the temporary folder, never the fixture itself.
  std::string Copy(const std::string& fixture) { return test::CopyFixture(dir, "ogg/" + fixture); }
  // The two blocks differ only in form. fixed picks MODEL2 at version 0.9 with fixed records;
  // otherwise it is MODEL1 at 1.2 with variable records, matching the catalogue SetUp loads. Both
  // blocks hold the same two lines.
  static Bytes Block(bool fixed) {
    BlockParams p;
    p.model_name = fixed ? "MODEL2" : "MODEL1";
    p.version_hi = fixed ? 0 : 1;
    p.version_lo = fixed ? 9 : 2;
    p.bit_rate_kbps = 64;
    std::vector<LineRecord> records = {MakeVariableRecordUtf8(8, 150, "first"),
                                       MakeVariableRecordUtf8(8, 300, "second")};
    if (fixed) records = {MakeFixedRecordUtf8(8, 150, "first"), MakeFixedRecordUtf8(8, 300, "second")};
    return EncodeHighBitBlock(records, test::RecordBytes(records), p, BlockKey{});
  }
  // A rewrite must leave the audio alone: the link count and decoded PCM must equal the earlier
  // read, and ogginfo, when installed, must report no errors.
  static void ExpectSound(const std::string& path, const test::OggContent& before) {
    test::OggContent after = test::ReadOgg(path);
    ASSERT_TRUE(after.opened) << path;
    EXPECT_EQ(after.links, before.links) << path;
    EXPECT_TRUE(after.pcm == before.pcm) << path << ": decoded audio differs";
    if (test::HaveOgginfo()) {
      EXPECT_EQ(test::OgginfoErrors(path), "") << path;
    }
  }
  test::TempDir dir;
};

TEST_F(OggTest, CommentFormGoesFirstAndKeepsTheOtherCommentsInOrder) {
  std::string path = Copy("plain.ogg");
  test::OggContent before = test::ReadOgg(path);
  ASSERT_EQ(before.comments[0],
            (std::vector<std::string>{"artist=The Artist", "zef=old value", "title=The Title"}));
  const Bytes block = Block(false);
  ASSERT_EQ(WriteBlockOgg(path, block, false, ""), kOggWritten);
  ExpectSound(path, before);
  // The fixture's lowercase "zef=old value" is replaced rather than kept, so three comments
  // remain, with the new one first.
  std::vector<std::string> comments = test::ReadOgg(path).comments[0];
  ASSERT_EQ(comments.size(), 3u);
  Bytes frame = MakePseudoFrame(block);
  // The comment's value is the pseudo-frame's raw bytes.
  EXPECT_EQ(comments[0], "ZEF=" + std::string(frame.begin(), frame.end()));
  EXPECT_EQ(comments[1], "artist=The Artist");
  EXPECT_EQ(comments[2], "title=The Title");

  FileBlock found = ReadFileBlock(path);
  ASSERT_EQ(found.state, 0);
  EXPECT_EQ(found.block, block);
  FileInfo info;
  ASSERT_TRUE(ReadOggInfo(path, info));
  EXPECT_EQ(info.marking_state, 100);
  EXPECT_STREQ(info.model_name, "MODEL1");
  EXPECT_EQ(info.block_byte1, 128);  // display width, low 8 bits
  EXPECT_EQ(info.block_byte2, 2);    // display lines

  // A second removal finds nothing left and returns false.
  ASSERT_TRUE(RemoveLyrics(path));
  ExpectSound(path, before);
  EXPECT_EQ(test::ReadOgg(path).comments[0],
            (std::vector<std::string>{"artist=The Artist", "title=The Title"}));
  EXPECT_FALSE(RemoveLyrics(path));
}

TEST_F(OggTest, TrailerFormAndItsRemoval) {
  std::string path = Copy("bare.ogg");
  const uintmax_t length = std::filesystem::file_size(path);
  test::OggContent before = test::ReadOgg(path);
  const Bytes block = Block(true);
  ASSERT_EQ(WriteBlockOgg(path, block, true, ""), kOggWritten);
  // The trailer adds "ZEF=", the block wrapped in 16 bytes of pseudo-frame fields, and 12 bytes of
  // size and end marker. Removal gives back the old length.
  EXPECT_EQ(std::filesystem::file_size(path), length + 4 + 16 + block.size() + 12);
  ExpectSound(path, before);
  EXPECT_EQ(ReadFileBlock(path).block, block);
  FileInfo info;
  ASSERT_TRUE(ReadOggInfo(path, info));
  EXPECT_EQ(info.marking_state, 100);
  ASSERT_TRUE(RemoveLyrics(path));
  EXPECT_EQ(std::filesystem::file_size(path), length);
  EXPECT_EQ(ReadFileBlock(path).state, 5);
}

TEST_F(OggTest, TrailerLayoutForAHundredByteBlock) {
  Bytes block(100, 0x81);
  Bytes trailer = MakeOggTrailer(MakePseudoFrame(block));
  // 132 is 4 + 116 + 12, where the 116-byte pseudo-frame is the block plus 16. Each four-byte size
  // group keeps seven bits under a set top bit: 106 is 0x6A and is sent as 0x80 0x80 0x80 0xEA,
  // and 120 is 0x78 and ends in 0xF8.
  ASSERT_EQ(trailer.size(), 132u);
  EXPECT_EQ(Bytes(trailer.begin(), trailer.begin() + 8), (Bytes{'Z', 'E', 'F', '=', 'U', 'S', 'L', 'T'}));
  // pseudo-frame: block size + 6 = 106 as four groups, six 0x80, ")", 0x80
  EXPECT_EQ(Bytes(trailer.begin() + 8, trailer.begin() + 20),
            (Bytes{0x80, 0x80, 0x80, 0xEA, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, ')', 0x80}));
  // size bytes: 0x80 0x80, then 120 ("ZEF=" and the frame) as four groups
  EXPECT_EQ(Bytes(trailer.end() - 12, trailer.end()),
            (Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0xF8, 'E', 'N', 'D', 'Z', 'E', 'F'}));
}

TEST_F(OggTest, ChainedStreamsKeepTheirLaterLinks) {
  std::string path = Copy("chained.ogg");
  test::OggContent before = test::ReadOgg(path);
  ASSERT_EQ(before.links, 2);
  ASSERT_EQ(WriteBlockOgg(path, Block(false), false, ""), kOggWritten);
  ExpectSound(path, before);
  test::OggContent after = test::ReadOgg(path);
  // After the write the first link holds two comments, and the second link's comments are
  // untouched.
  EXPECT_EQ(after.comments[0].size(), 2u);
  EXPECT_EQ(after.comments[1], before.comments[1]);
  ASSERT_TRUE(RemoveZefComment(path));
  ExpectSound(path, before);
}

TEST_F(OggTest, BytesAfterTheStreamSurviveARewrite) {
  // Whatever follows the last page (an appended tag, a trailer) is kept.
  std::string path = Copy("plain.ogg");
  // Appended bytes that are not Ogg pages, including 0x80 bytes, must come out at the end
  // unchanged.
  Bytes tail = {'T', 'A', 'G', 1, 2, 3, 0, 0x80, 'x'};
  ASSERT_EQ(MusicFileIo::Append(path, tail), MusicFileIo::Status::kOk);
  ASSERT_EQ(WriteBlockOgg(path, Block(false), false, ""), kOggWritten);
  std::string bytes = dir.Read("plain.ogg");
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), std::string(tail.begin(), tail.end()));
}

// Both ways of carrying the audio over: pages copied as they are, and pages
// renumbered after a header that grew by a page.
TEST_F(OggTest, FailureAtEveryStepOfARewriteLeavesOldOrNew) {
  // The small block keeps the header's page count, while the 70000-byte one makes it grow by a
  // page, so both ways of carrying the audio over run through every step.
  for (const Bytes& block : {Block(false), Bytes(70000, 0x81)}) {
    SCOPED_TRACE(block.size());
    std::string path = Copy("plain.ogg");
    const std::string original = dir.Read("plain.ogg");
    // A clean write first gives the bytes that every successful rewrite must produce.
    ASSERT_EQ(WriteBlockOgg(path, block, false, ""), kOggWritten);
    const std::string wanted = dir.Read("plain.ogg");
    // Each pass restores the original and makes MusicFileIo fail at one later step. The loop ends
    // at the first step the write gets through, which must come after step 3, and stops at 200 in
    // case it never does.
    for (int step = 1;; ++step) {
      dir.Write("plain.ogg", original);
      MusicFileIo::FailAtStep(step);
      int code = WriteBlockOgg(path, block, false, "");
      // Failure is turned off right after the call, so only that write is affected.
      MusicFileIo::FailAtStep(0);
      EXPECT_EQ(static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Folder()), {})), 2u)
          << "step " << step;  // the file and the catalogue, no temporary file
      // A success must give exactly the clean result, and every failure must leave the original
      // bytes.
      if (code == kOggWritten) {
        EXPECT_TRUE(dir.Read("plain.ogg") == wanted) << "step " << step;
        EXPECT_GT(step, 3);
        break;
      }
      EXPECT_TRUE(dir.Read("plain.ogg") == original) << "step " << step;
      ASSERT_LT(step, 200);
    }
  }
}

// Where each page of an Ogg stream starts (27-byte header, segment table,
// body), and where the walk ended.
std::vector<size_t> PageStarts(const std::string& bytes) {
  // The last entry is where the walk stopped, which can lie past the end when a body runs over it.
  // The segment loop stops at the buffer's end so that a cut segment table is not read beyond it.
  std::vector<size_t> starts;
  size_t at = 0;
  while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
    starts.push_back(at);
    const size_t segments = static_cast<uint8_t>(bytes[at + 26]);
    size_t body = 0;
    for (size_t i = 0; i < segments && at + 27 + i < bytes.size(); ++i)
      body += static_cast<uint8_t>(bytes[at + 27 + i]);
    at += 27 + segments + body;
  }
  starts.push_back(at);
  return starts;
}

// A stream the rewriter cannot carry over whole is refused, and says why:
// it never drops a damaged or missing page, or a second stream played
// together with the first.
TEST_F(OggTest, StreamsThatCannotBeCarriedOverWholeAreRefused) {
  // Copy returns a full path, and dir.Read takes the part after the folder.
  const std::string plain = dir.Read(Copy("plain.ogg").substr(dir.Folder().size()));
  const std::vector<size_t> pages = PageStarts(plain);
  ASSERT_EQ(pages.size(), 4u);  // two header pages, one audio page, the end
  std::string damaged = plain;
  // The audio page's body starts after its 27 header bytes and its segment table, whose length is
  // the byte at offset 26.
  const size_t body = pages[2] + 27 + static_cast<uint8_t>(plain[pages[2] + 26]);
  damaged[body + 40] = static_cast<char>(damaged[body + 40] ^ 0x55);  // its checksum no longer matches
  // The stream ends 100 bytes before the end of its last page.
  const std::string cut = plain.substr(0, pages[3] - 100);
  std::string mux;
  {
    std::ifstream in(kData + "mux.ogg", std::ios::binary);
    mux.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  } cases[] = {{"damaged audio page", damaged, OggCommentEditor::kCorruptData},
               {"stream cut inside a page", cut, OggCommentEditor::kCorruptData},
               {"two streams multiplexed", mux, OggCommentEditor::kMultiplexed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("song.ogg", c.bytes);
    // The entries are counted after song.ogg is written, so any temporary file left by the refused
    // write would show up as an extra entry.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.Folder()), {});
    WriteReport report;
    // A refused stream gives kOggCannotRead with the editor's own message inside report.problem,
    // and the file keeps its bytes.
    EXPECT_EQ(WriteBlockOgg(path, Block(false), false, "", &report), kOggCannotRead);
    EXPECT_NE(report.problem.find(c.why), std::string::npos) << report.problem;
    EXPECT_EQ(dir.Read("song.ogg"), c.bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Folder()), {}), entries);
  }
}

TEST_F(OggTest, ReaderCutsTextsAndReportsStates) {
  FileInfo info;
  ASSERT_TRUE(ReadOggInfo(kData + "long-text.ogg", info));
  // The title is cut to 63 characters.
  EXPECT_EQ(std::string(info.title), std::string(63, 'T'));
  EXPECT_STREQ(info.year, "2024-01");
  EXPECT_EQ(info.marking_state, 0);
  EXPECT_GT(info.bit_rate, 0);
  EXPECT_EQ(info.play_time_cs, 100);  // one second
  ASSERT_TRUE(ReadOggInfo(kData + "plain.ogg", info));
  EXPECT_STREQ(info.artist, "The Artist");
  EXPECT_EQ(info.marking_state, 5);  // a ZEF comment without a block
  // An MP3 file is not an Ogg stream and is refused.
  EXPECT_FALSE(ReadOggInfo(test::Fixture("mp3/id3v2.mp3"), info));
}

TEST(OggCommentEditor, RefusesWhatIsNoVorbisStream) {
  struct Case {
    std::string input;
    const char* message;
  } cases[] = {
      {"", OggCommentEditor::kTruncated},
      {std::string(50000, 'x'), OggCommentEditor::kNotOgg},
  };
  // Each reader copies what is left of its input and returns 0 once the input is used up, which is
  // how the editor sees the end.
  for (const Case& c : cases) {
    size_t at = 0;
    OggCommentEditor editor;
    EXPECT_FALSE(editor.Open([&](char* buf, size_t size) {
      size_t n = std::min(size, c.input.size() - at);
      std::memcpy(buf, c.input.data() + at, n);
      at += n;
      return n;
    }));
    // Empty input is reported as cut short, and 50000 bytes without a page marker as not Ogg at
    // all.
    EXPECT_STREQ(editor.LastError().c_str(), c.message);
  }
  // A real file cut inside its headers.
  std::string bytes;
  {
    std::ifstream in(test::Fixture("ogg/plain.ogg"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // 200 bytes end inside the header pages, which gives a different message from empty input.
  bytes.resize(200);
  size_t at = 0;
  OggCommentEditor editor;
  EXPECT_FALSE(editor.Open([&](char* buf, size_t size) {
    size_t n = std::min(size, bytes.size() - at);
    std::memcpy(buf, bytes.data() + at, n);
    at += n;
    return n;
  }));
  EXPECT_STREQ(editor.LastError().c_str(), OggCommentEditor::kHeadersCut);
}

TEST_F(OggTest, StrayId3v2TagIsStripped) {
  std::string path = Copy("id3v2-front.ogg");
  // The fixture is expected to be plain.ogg with an ID3v2 tag in front, so stripping the tag must
  // give plain.ogg's bytes exactly.
  ASSERT_TRUE(StripId3v2FromOgg(path));
  std::ifstream plain(kData + "plain.ogg", std::ios::binary);
  EXPECT_EQ(dir.Read("id3v2-front.ogg"), std::string(std::istreambuf_iterator<char>(plain), {}));
}

}  // namespace
}  // namespace zef
