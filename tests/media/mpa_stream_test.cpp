// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_stream.h"

#include <gtest/gtest.h>

#include "media/mpa_exception.h"
#include "mpa_test_frames.h"
#include "platform/message_sink.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using test::Mpeg1Frame;
using test::Repeat;

class MpaStreamTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) { return dir.Write("a.mp3", bytes); }
  // Walks the stream from its first frame and returns the frame offsets.
  std::vector<int64_t> Walk(MpaStream& stream) {
    std::vector<int64_t> offsets{stream.FirstFrame().offset};
    std::optional<MpaFrame> f = stream.FirstFrame();
    while ((f = stream.NextFrame(*f))) offsets.push_back(f->offset);
    return offsets;
  }
  CMPAException::Code ErrorOf(const std::string& path, int64_t start = MpaStream::kAfterTag) {
    try {
      MpaStream stream(path, sink, start);
    } catch (const CMPAException& e) {
      return e.code();
    }
    return static_cast<CMPAException::Code>(-1);
  }

  test::TempDir dir;
  RecordingMessageSink sink;
  const std::string f128 = Mpeg1Frame(9, 128);  // 417 bytes
};

TEST_F(MpaStreamTest, StartsAfterTheTagAndSkipsALoneHeader) {
  // A valid header that no frame follows is a chance match and is passed over.
  std::string tag = test::Id3v2Tag(50);
  std::string stray = "\xFF\xFB\x90\x44" + std::string(20, '\0');
  MpaStream stream(Write(tag + stray + Repeat(f128, 3)), sink);
  EXPECT_EQ(stream.Start(), 60);
  EXPECT_EQ(stream.End(), 60 + 24 + 3 * 417);
  EXPECT_EQ(stream.FirstFrame().offset, 84);
  EXPECT_EQ(stream.FirstFrame().bit_rate, 128000);
  EXPECT_FALSE(stream.VbrHeader());
  EXPECT_DOUBLE_EQ(stream.BytesPerSecond(), 16000);
  EXPECT_EQ(Walk(stream), (std::vector<int64_t>{84, 84 + 417, 84 + 834}));
  EXPECT_TRUE(sink.messages.empty()) << "a file without a VBR header is no error";
}

TEST_F(MpaStreamTest, NextFrameAllowsThreeBytesEitherWay) {
  for (int gap : {1, 2, 3}) {
    MpaStream stream(Write(f128 + std::string(static_cast<size_t>(gap), '\x11') + f128 + f128), sink, 0);
    EXPECT_EQ(Walk(stream), (std::vector<int64_t>{0, 417 + gap, 834 + gap})) << gap;
  }
  // Four stray bytes are past the tolerance: the walk ends at the frame
  // before them (which still counts).
  MpaStream stream(Write(f128 + f128 + std::string(4, '\x11') + f128 + f128), sink, 0);
  EXPECT_EQ(Walk(stream), (std::vector<int64_t>{0, 417}));
  // A frame that is 2 bytes short of its length is found 2 bytes early.
  MpaStream shorter(Write(f128.substr(0, 415) + f128 + f128), sink, 0);
  EXPECT_EQ(Walk(shorter), (std::vector<int64_t>{0, 415, 832}));
}

TEST_F(MpaStreamTest, AnUnfinishedLastFrameEndsTheWalk) {
  MpaStream stream(Write(f128 + f128 + f128.substr(0, 100)), sink, 0);
  EXPECT_EQ(Walk(stream), (std::vector<int64_t>{0, 417, 834}));
}

TEST_F(MpaStreamTest, FindsFramesBackward) {
  std::string path = Write(Repeat(f128, 3) + std::string(5000, '\x22'));
  MpaStream stream(path, sink, 0);
  EXPECT_EQ(stream.FindFrame(stream.End() - 4, false, true).offset, 834);
  EXPECT_EQ(stream.FindFrame(833, true, true).offset, 417);
}

TEST_F(MpaStreamTest, ReportsMissingFilesAndFramelessStreams) {
  EXPECT_EQ(ErrorOf(dir.Path("none.mp3")), CMPAException::kCantOpen);
  EXPECT_EQ(ErrorOf(dir.Folder()), CMPAException::kCantOpen);
  EXPECT_EQ(ErrorOf(Write("")), CMPAException::kNoFrame);
  EXPECT_EQ(ErrorOf(Write("\xFF\xFB\x90")), CMPAException::kNoFrame);
  EXPECT_EQ(ErrorOf(Write(std::string(3000, '\xFF'))), CMPAException::kNoFrame);
  // Free-format frames have no length to find the next one by.
  std::string free_format = f128;
  free_format[2] = '\x00';
  EXPECT_EQ(ErrorOf(Write(Repeat(free_format, 4))), CMPAException::kNoFrame);
  // A tag that claims more bytes than the file has leaves an empty stream.
  std::string tag = test::Id3v2Tag(10);
  tag[9] = 0x7F;
  tag[8] = 0x7F;
  EXPECT_EQ(ErrorOf(Write(tag + Repeat(f128, 3))), CMPAException::kNoFrame);
}

TEST_F(MpaStreamTest, ReadBytesStaysInsideTheStream) {
  MpaStream stream(Write(test::Id3v2Tag(6) + Repeat(f128, 2)), sink);
  EXPECT_EQ(stream.ReadBytes(16, 4)[1], 0xFB);
  EXPECT_EQ(stream.ReadBytes(16, 834)[417], 0xFF);
  for (auto [offset, size] : {std::pair<int64_t, size_t>{15, 4}, {16, 835}, {850, 1}, {-1, 1}}) {
    try {
      stream.ReadBytes(offset, size);
      ADD_FAILURE() << offset << "+" << size;
    } catch (const CMPAException& e) {
      EXPECT_EQ(e.code(), CMPAException::kEndOfBuffer);
    }
  }
}

TEST_F(MpaStreamTest, ABrokenVbrHeaderIsShownAndLeftOut) {
  std::string first = f128;
  first.replace(36, 12, std::string("Xing\0\0\0\x02\0\0\x10\0", 12));  // byte count only
  MpaStream stream(Write(first + Repeat(f128, 3)), sink, 0);
  EXPECT_FALSE(stream.VbrHeader());
  EXPECT_DOUBLE_EQ(stream.BytesPerSecond(), 16000);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, dir.Path("a.mp3") + ": Incomplete VBR Header.");
}

}  // namespace
}  // namespace zef
