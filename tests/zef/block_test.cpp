// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "lyrics/synced_lyrics_parser.h"
#include "support/temp_dir.h"
#include "zef/block_decoder.h"
#include "zef/block_encoder.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixed is true for the fixed-row family, which uses version 0.9; otherwise the block says 1.2.
// The bit rate is always 128, and the display defaults to a width of 128 and 2 lines.
BlockParams Params(const std::string& name, bool fixed = false, int width = 128, int lines = 2) {
  BlockParams p;
  p.model_name = name;
  p.version_hi = fixed ? 0 : 1;
  p.version_lo = fixed ? 9 : 2;
  p.bit_rate_kbps = 128;
  p.display_width = width;
  p.display_lines = lines;
  return p;
}

const BlockKey kKey{0x41, 0x9C, 0x77};  // key 0xCB881

TEST(BlockKey, FormsTheTwentyBitKeyAndEncodesTimes) {
  EXPECT_EQ(kKey.Value(), 0xCB881u);
  // time 150 + key = 0xCB917: groups 0x32, 0x72, 0x17 with bit 7 set
  TimeGroups g = EncodeTime(150, kKey.Value());
  EXPECT_EQ(g.high, 0xB2);
  EXPECT_EQ(g.middle, 0xF2);
  EXPECT_EQ(g.low, 0x97);
  EXPECT_EQ(DecodeTime(g.high, g.middle, g.low, kKey.Value()), 150);
  // 0x80000 shifted right by 14 is 0x20, so the high group is 0xA0; the other two groups are zero
  // and carry only bit 7, giving 0x80 each.
  g = EncodeTime(0, 0x80000);
  EXPECT_EQ((Bytes{g.high, g.middle, g.low}), (Bytes{0xA0, 0x80, 0x80}));
  // Three 7-bit groups hold 21 bits. DecodeTime takes the key away, so adding it back gives the
  // largest sum, 0x1FFFFF.
  EXPECT_EQ(DecodeTime(0xFF, 0xFF, 0xFF, 0x80000) + 0x80000, 0x1FFFFF);  // 21 bits at most
}

// Reseeding with the same value makes Draw consume the same three rand() results the test saw. The
// first gives c and the second b, both in 56..255; the third gives a, in 1..255.
TEST(BlockKey, DrawTakesCThenBThenAFromTheCGenerator) {
  std::srand(42);
  int r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
  std::srand(42);
  BlockKey k = BlockKey::Draw();
  EXPECT_EQ(k.c, r1 % 200 + 56);
  EXPECT_EQ(k.b, r2 % 200 + 56);
  EXPECT_EQ(k.a, r3 % 255 + 1);
}

TEST(PlainBlock, HeaderLayout) {
  std::vector<LineRecord> records = {MakeVariableRecord(8, 150, u"a"), MakeVariableRecord(8, 0, u"b")};
  // The record byte count, 16, is passed in and sets the block size after the 64-byte header.
  Bytes b = EncodePlainBlock(records, 16, Params("MODEL1", false, 320, 3), kKey);
  ASSERT_EQ(b.size(), 64u + 16u);
  // The model name sits in brackets at offset 0, followed by a zero byte.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 9), (Bytes{'[', 'M', 'O', 'D', 'E', 'L', '1', ']', 0}));
  // 320 is 0x140, so only its low byte, 64, is stored, followed by a zero byte.
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 29),
            (Bytes{1, 2,                // version high, low
                   0x41, 0x9C, 0x77,    // key bytes A, B, C
                   0, 2,                // record count, big-endian
                   0, 128, 0,           // 0, bit rate, 0
                   64, 0,               // display width 320, low 8 bits, then 0
                   3}));                // display lines
  // Bytes 29 to 63 of the plain header stay zero.
  for (size_t i = 29; i < 64; ++i) EXPECT_EQ(b[i], 0) << i;
  // Record 1: kind, 0, time groups in bytes 2 (high), 4 (middle), 3 (low), length, "a".
  EXPECT_EQ(Bytes(b.begin() + 64, b.begin() + 72), (Bytes{8, 0, 0xB2, 0x97, 0xF2, 2, 'a', 0}));
}

// In a fixed-row record, the high group moves to byte 1 and byte 2 is zero. Low and middle stay at
// bytes 3 and 4.
TEST(PlainBlock, FixedRowTimesGoToBytesOneFourThree) {
  std::vector<LineRecord> records = {MakeFixedRecord(8, 150, u"a")};
  // The block size follows the 54 bytes passed in, not the single record's own size.
  Bytes b = EncodePlainBlock(records, 54, Params("M", true), kKey);
  EXPECT_EQ(Bytes(b.begin() + 64, b.begin() + 70), (Bytes{8, 0xB2, 0, 0x97, 0xF2, 0}));
}

// With no records, the block is only the 64-byte header.
TEST(PlainBlock, EmptyAndLongNames) {
  EXPECT_EQ(EncodePlainBlock({}, 0, Params("MODEL1"), kKey).size(), 64u);
  // 13 characters keep "]" and the zero; longer names run into the version.
  Bytes b = EncodePlainBlock({}, 0, Params("ABCDEFGHIJKLM"), kKey);
  // Here '[' plus 13 letters plus ']' fills bytes 0 to 14, and the zero lands on byte 15, just
  // before the version.
  EXPECT_EQ(b[14], ']');
  EXPECT_EQ(b[15], 0);
  // A 17-letter name spills past byte 15. The version written at byte 16 overwrites the spill, so
  // only the first 15 letters survive.
  b = EncodePlainBlock({}, 0, Params("ABCDEFGHIJKLMNOPQ"), kKey);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 16), "[ABCDEFGHIJKLMNO");
  EXPECT_EQ(b[16], 1);
}

// The high-bit form sets bit 7 on every header byte and splits numbers into 7-bit groups, so no
// header byte is ever zero.
TEST(HighBitBlock, HeaderLayoutHasNoZeroByte) {
  std::vector<LineRecord> records = {MakeVariableRecordUtf8(8, 150, "a")};
  Bytes b = EncodeHighBitBlock(records, 7 + 6, Params("MODEL1", false, 320, 3), kKey);
  ASSERT_EQ(b.size(), 64u + 13u);
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 9), (Bytes{'[', 'M', 'O', 'D', 'E', 'L', '1', ']', 0x80}));
  // Width 320 is 2 * 128 + 64, giving 0x82 then 0xC0. Bit rate 128 is 1 * 128 + 0, giving 0x81
  // then 0x80.
  EXPECT_EQ(Bytes(b.begin() + 16, b.begin() + 32),
            (Bytes{0x81, 0x82,          // version + 0x80
                   0x41, 0x9C, 0x77,    // key bytes
                   0x80, 0x81,          // record count 1 in two 7-bit groups
                   0x81, 0x80,          // bit rate 128
                   0x82, 0xC0,          // display width 320
                   0x80, 0x83,          // 0x80, display lines + 0x80
                   0x80, 0x81, 0x80}));
  for (size_t i = 0; i < 64; ++i) EXPECT_NE(b[i], 0) << i;
  // The record layout matches the plain form, except byte 1 is 0x80. The length is 1 for the
  // single UTF-8 byte, and no zero byte follows it.
  EXPECT_EQ(Bytes(b.begin() + 64, b.begin() + 71), (Bytes{8, 0x80, 0xB2, 0x97, 0xF2, 1, 'a'}));
  // The 13 record bytes passed are 7 for the record and 6 of 0x80 filler to reach the declared
  // size.
  for (size_t i = 71; i < b.size(); ++i) EXPECT_EQ(b[i], 0x80) << "filler " << i;
}

// Text -> records -> block -> records, for both families and both forms.
class RoundTrip : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

// The key comes from Draw, so decoding has to work without knowing it in advance.
TEST_P(RoundTrip, GivesBackTimesAndTexts) {
  auto [fixed, high_bit] = GetParam();
  test::TempDir dir;
  ModelCatalogue catalogue;
  // Load returns the number of models read, here one. The fixed-row family is told apart by
  // version 0.9.
  ASSERT_EQ(catalogue.Load(dir.Write("PlayerInfos.ini", fixed ? "[MODELF]\nName=MODELF\nHiVersion=0\nLoVersion=9\n"
                                                              : "[MODELV]\nName=MODELV\nHiVersion=1\nLoVersion=2\n")),
            1);
  const CurrentModel& model = catalogue.Current();
  // Hangul "가나" (B0A1 B3AA) and Latin; the second line wraps into three pieces;
  // the empty line adds filler bytes in the variable-row format.
  const std::string text =
      "[00:01:50]\xB0\xA1\xB3\xAA la\r\n[00:03:00]\r\n[00:04:00]" + std::string(40, 'x') + "\r\n[60:00:00]end";
  // The high_bit flag makes the parser build records for the form that will be encoded.
  ParsedLyrics parsed = SyncedLyricsParser(model, AnsiCodePage(), 9000).Parse(text, high_bit);
  // Only the bit rate, 96, is given here. The width of 128 and the 2 lines checked below come from
  // the model, since the ini file sets neither.
  BlockParams params = BlockParams::From(model, 96);
  Bytes block = high_bit ? EncodeHighBitBlock(parsed.records, parsed.record_bytes, params, BlockKey::Draw())
                         : EncodePlainBlock(parsed.records, parsed.record_bytes, params, BlockKey::Draw());
  // The block size must equal the 64-byte header plus the parser's own record byte count.
  ASSERT_EQ(block.size(), 64u + static_cast<size_t>(parsed.record_bytes));
  if (!high_bit) {
    // The plain form goes through an MP3 file and back.
    std::string song = dir.Write("song.mp3", std::string(2000, '\x33'));
    // The song file is 2000 plain bytes with no tag, so the block has to go into a new tag and
    // come back byte for byte.
    ASSERT_EQ(WriteBlockMp3(song, block, ""), kWriteOk);
    Mp3TagBlock read = ReadMp3Block(song);
    ASSERT_EQ(read.block, block);
  }

  DecodeStatus status;
  auto decoded = DecodeBlock(block, high_bit ? BlockForm::kHighBit : BlockForm::kPlain, catalogue,
                             AnsiCodePage(), &status);
  ASSERT_TRUE(decoded) << static_cast<int>(status);
  EXPECT_EQ(decoded->model_name, model.name);
  EXPECT_EQ(decoded->IsFixedRow(), fixed);
  EXPECT_EQ(decoded->bit_rate_kbps, 96);
  EXPECT_EQ(decoded->display_width, 128);
  EXPECT_EQ(decoded->display_lines, 2);
  ASSERT_EQ(decoded->records.size(), parsed.records.size());
  // The 40 x's come back as pieces of 16, 16 and 8. The empty line at 3:00 gives no record, so
  // there are five records.
  std::vector<std::string> lines = {"\xB0\xA1\xB3\xAA la", std::string(16, 'x'), std::string(16, 'x'),
                                    std::string(8, 'x'), "end"};
  // The expected group for each of the five records, in order.
  std::vector<int> groups = {0, 2, -1, -1, 0};
  for (size_t i = 0; i < parsed.records.size(); ++i) {
    const LineRecord& r = parsed.records[i];
    EXPECT_EQ(decoded->records[i].time_cs, fixed ? FixedRecordTime(r) : VariableRecordTime(r)) << i;
    EXPECT_EQ(decoded->records[i].text, lines[i]) << i;
    EXPECT_EQ(decoded->records[i].group, groups[i]) << i;
  }
  // The time [60:00:00] is 60 minutes, which is 360000 hundredths of a second.
  EXPECT_EQ(decoded->records.back().time_cs, 360000);
  EXPECT_EQ(decoded->bound, 4);  // the last line start is within the last display page
}

// Combine runs all four pairs of fixed-row or variable and plain or high-bit.
INSTANTIATE_TEST_SUITE_P(Families, RoundTrip,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST(BlockDecoder, RefusesWhatRunsPastTheEnd) {
  test::TempDir dir;
  ModelCatalogue catalogue;
  ASSERT_EQ(catalogue.Load(dir.Write("PlayerInfos.ini", "[M]\nName=M\nHiVersion=1\nLoVersion=2\n")), 1);
  std::vector<LineRecord> records = {MakeVariableRecord(8, 100, u"abc"), MakeVariableRecord(7, 200, u"de")};
  // In the plain form, a record takes six bytes before its text and two per character. So "abc"
  // takes 12 bytes and "de" takes 10.
  Bytes good = EncodePlainBlock(records, 12 + 10, Params("M"), kKey);
  DecodeStatus status;
  ASSERT_TRUE(DecodeBlock(good, BlockForm::kPlain, catalogue, AnsiCodePage(), &status));

  struct Case {
    const char* what;
    Bytes block;
    DecodeStatus expected;
  };
  // The count is big-endian in bytes 21 and 22. Raising its low byte from 2 to 3 asks for a record
  // that is not there.
  Bytes count_too_big = good;
  count_too_big[22] = 3;
  // The second record starts at 64 + 12, and its length byte is at offset 5 within it.
  Bytes length_too_big = good;
  length_too_big[64 + 12 + 5] = 200;
  // Changing byte 1 renames the model to "X", which is not in the catalogue.
  Bytes other_model = good;
  other_model[1] = 'X';
  std::vector<Case> cases = {
      {"empty", {}, DecodeStatus::kTooShort},
      {"header cut", Bytes(good.begin(), good.begin() + 63), DecodeStatus::kTooShort},
      {"record cut", Bytes(good.begin(), good.end() - 1), DecodeStatus::kTruncated},
      {"count past the records", count_too_big, DecodeStatus::kTruncated},
      {"text length past the end", length_too_big, DecodeStatus::kTruncated},
      {"unknown model", other_model, DecodeStatus::kUnknownModel},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeBlock(c.block, BlockForm::kPlain, catalogue, AnsiCodePage(), &status)) << c.what;
    EXPECT_EQ(status, c.expected) << c.what;
  }
  // Every shorter prefix is refused or decoded, never read past.
  for (size_t n = 0; n < good.size(); ++n) {
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    // The overload without a status pointer is used here. Every n is below the full size, so each
    // prefix is expected to be refused.
    EXPECT_FALSE(DecodeBlock(cut, BlockForm::kPlain, catalogue, AnsiCodePage())) << n;
  }
}

TEST(BlockDecoder, MarkingStateComparesTheVersion) {
  test::TempDir dir;
  ModelCatalogue catalogue;
  ASSERT_EQ(catalogue.Load(dir.Write("PlayerInfos.ini", "[M]\nName=M\nHiVersion=1\nLoVersion=3\n")), 1);
  std::string name;
  // The catalogue has version 1.3 while Params writes 1.2. The model name is still written to the
  // out parameter.
  EXPECT_EQ(BlockMarkingState(EncodePlainBlock({}, 0, Params("M"), kKey), BlockForm::kPlain, catalogue, &name),
            kStateOtherVersion);  // the block says 1.2
  EXPECT_EQ(name, "M");
  BlockParams p = Params("M");
  p.version_lo = 3;
  // With the version matching the catalogue, both forms count as marked.
  EXPECT_EQ(BlockMarkingState(EncodePlainBlock({}, 0, p, kKey), BlockForm::kPlain, catalogue), kStateMarked);
  EXPECT_EQ(BlockMarkingState(EncodeHighBitBlock({}, 0, p, kKey), BlockForm::kHighBit, catalogue), kStateMarked);
  EXPECT_EQ(BlockMarkingState(EncodePlainBlock({}, 0, Params("Q"), kKey), BlockForm::kPlain, catalogue),
            kStateUnknownModel);
}

}  // namespace
}  // namespace zef
