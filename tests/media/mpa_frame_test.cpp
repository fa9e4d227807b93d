// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_frame.h"

#include <gtest/gtest.h>

#include "zef/file_info.h"

namespace zef {
namespace {

using Version = MpaFrame::Version;

// In 0xFFFB9064 the third byte 0x90 holds bit-rate index 9 and sample-rate index 0. An MPEG-1
// Layer III length is therefore 144 × 128000 / 44100 = 417 after truncation, and the padding bit
// in 0x92 adds one byte. Side info is 32 bytes for MPEG-1 stereo, 17 for MPEG-1 mono and MPEG-2,
// and 9 for MPEG-2.5 mono; the Layer II cases expect the same 32 and 17.
TEST(MpaFrameTest, ParsesEachVersionAndLayer) {
  struct Case {
    uint32_t word;
    Version version;
    int layer, bit_rate, sample_rate, length, samples, side_info;
  } cases[] = {
      {0xFFFB9064, Version::kMpeg1, 3, 128000, 44100, 417, 1152, 32},  // joint stereo
      {0xFFFB92C4, Version::kMpeg1, 3, 128000, 44100, 418, 1152, 17},  // padded, mono
      {0xFFF39464, Version::kMpeg2, 3, 80000, 24000, 240, 576, 17},    // 72 × 80000 / 24000
      {0xFFE328C4, Version::kMpeg25, 3, 16000, 8000, 144, 576, 9},     // 72 × 16000 / 8000
      {0xFFFD7000, Version::kMpeg1, 2, 112000, 44100, 365, 1152, 32},  // 144 × 112000 / 44100
      {0xFFFF8200, Version::kMpeg1, 1, 256000, 44100, 280, 384, 32},   // (12 × 256000 / 44100 + 1) × 4
      {0xFFFD70C0, Version::kMpeg1, 2, 112000, 44100, 365, 1152, 17},  // Layer II, mono
  };
  for (const Case& c : cases) {
    MpaFrame f;
    ASSERT_EQ(MpaFrame::Parse(c.word, f), MpaFrame::kValid) << std::hex << c.word;
    EXPECT_EQ(f.version, c.version) << std::hex << c.word;
    EXPECT_EQ(f.layer, c.layer) << std::hex << c.word;
    EXPECT_EQ(f.bit_rate, c.bit_rate) << std::hex << c.word;
    EXPECT_EQ(f.sample_rate, c.sample_rate) << std::hex << c.word;
    EXPECT_EQ(f.length, c.length) << std::hex << c.word;
    EXPECT_EQ(f.samples_per_frame, c.samples) << std::hex << c.word;
    EXPECT_EQ(f.SideInfoSize(), c.side_info) << std::hex << c.word;
  }
}

TEST(MpaFrameTest, ReadsTheFlagFields) {
  MpaFrame f;
  // Protection bit 0 (CRC follows), private, mode extension 2, copyright,
  // original, emphasis 3.
  ASSERT_EQ(MpaFrame::Parse(0xFFFA9167, f), MpaFrame::kValid);
  // crc is set when the protection bit in the second byte (0xFA) is 0, the inverse of that bit.
  EXPECT_TRUE(f.crc);
  EXPECT_TRUE(f.private_bit);
  EXPECT_EQ(f.channel_mode, MpaFrame::ChannelMode::kJointStereo);
  EXPECT_EQ(f.mode_extension, 2);
  EXPECT_FALSE(f.copyright);
  EXPECT_TRUE(f.original);
  // Emphasis 3 is accepted here, while emphasis 2 is rejected as reserved in the next test.
  EXPECT_EQ(f.emphasis, 3);
}

// Parse returns kNoSync when any of the top eleven sync bits is clear and kFreeFormat for bit-rate
// index 0. It returns kInvalid for a reserved version, a reserved layer, bit-rate index 15,
// sample-rate index 3 or emphasis 2. The all-ones word fails on its bit-rate index 15.
TEST(MpaFrameTest, RejectsWhatTheStandardReserves) {
  struct Case {
    uint32_t word;
    MpaFrame::ParseResult result;
  } cases[] = {
      {0x00000000, MpaFrame::kNoSync},     {0xFFDB9064, MpaFrame::kNoSync},   // one sync bit clear
      {0xFFFB0064, MpaFrame::kFreeFormat}, {0xFFEB9064, MpaFrame::kInvalid},  // reserved version
      {0xFFF99064, MpaFrame::kInvalid},    {0xFFFBF064, MpaFrame::kInvalid},  // reserved layer, index 15
      {0xFFFB9C64, MpaFrame::kInvalid},    {0xFFFB9066, MpaFrame::kInvalid},  // sample rate 3, emphasis 2
      {0xFFFFFFFF, MpaFrame::kInvalid},
  };
  for (const Case& c : cases) {
    MpaFrame f;
    // The length is preset so the check below can prove that Parse writes nothing into the frame
    // unless it accepts the word.
    f.length = 12345;
    EXPECT_EQ(MpaFrame::Parse(c.word, f), c.result) << std::hex << c.word;
    EXPECT_EQ(f.length, 12345) << "a rejected word leaves the frame alone";
  }
}

// The struct is first filled with 0x5A so that every field Clear skips would show. After Clear the
// genre is 255, seekable is 1, and every other field is zero.
TEST(FileInfoTest, ClearZeroFillsExceptGenreAndSeekable) {
  FileInfo info;
  std::memset(&info, 0x5A, sizeof info);
  info.Clear();
  EXPECT_EQ(info.genre, 255);
  EXPECT_EQ(info.seekable, 1);
  EXPECT_EQ(info.play_time_cs, 0);
  EXPECT_EQ(info.bit_rate, 0);
  EXPECT_EQ(info.marking_state, 0);
  EXPECT_EQ(info.block_byte1 | info.block_byte2, 0);
  EXPECT_EQ(std::string(info.title) + info.artist + info.album + info.year + info.comment + info.model_name,
            "");
  // The last bytes of the text buffers are zero too, so each string is terminated within its
  // buffer. The static_assert pins the sizes 64, 8 and 16 that these indexes rely on.
  EXPECT_EQ(info.title[63] | info.year[7] | info.model_name[15], 0);
  static_assert(sizeof FileInfo{}.title == 64 && sizeof FileInfo{}.year == 8 &&
                sizeof FileInfo{}.model_name == 16);
}

}  // namespace
}  // namespace zef
