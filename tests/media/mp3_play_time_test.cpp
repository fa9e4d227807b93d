// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp3_play_time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "mpa_test_frames.h"
#include "platform/message_sink.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using test::Mpeg1Frame;
using test::Repeat;

const std::string kData = test::Fixture("mp3/");

struct Measured {
  int play_time = 0;
  int bit_rate = 0;
  int analysed_time = 0;
  int analysed_bit_rate = 0;
  std::vector<std::string> messages;
};

Measured Measure(const std::string& path) {
  Measured m;
  RecordingMessageSink sink;
  m.play_time = Mp3PlayTime(path, m.bit_rate, 0, sink);
  MediaInfo info;
  info.Clear();
  m.analysed_time = AnalyseMp3Frames(path, m.analysed_bit_rate, info, sink);
  EXPECT_EQ(info.play_time_cs, m.analysed_time) << path;
  EXPECT_EQ(info.bit_rate, m.analysed_bit_rate) << path;
  for (const auto& msg : sink.messages) m.messages.push_back(msg.text);
  return m;
}

// Each fixture against its ffprobe duration (tests/data/mp3/README.md), in
// centiseconds, truncated. Both readers count whole seconds, except
// Mp3PlayTime on a Xing header; so a figure lies up to 100 below ffprobe's
// unless a row says why not. The expected figures follow from each file's
// size and first frame:
//   CBR: stream bytes × 8 / bit rate, whole seconds.
//   Xing at 36 (Mp3PlayTime): 15852 × 8 / (44100 × (15852 / 78) / 144000 × 10) = 203.7.
//   VBR header (AnalyseMp3Frames): audio bytes / (header bytes / header seconds).
TEST(Mp3PlayTimeFixtureTest, EveryFixtureAgainstFfprobe) {
  struct Case {
    const char* file;
    int ffprobe_cs;
    int play_time, bit_rate, analysed_time, analysed_bit_rate;
    const char* far_from_ffprobe;  // why a figure may be more than a second off
  } cases[] = {
      // 12537 × 8 / 64000 = 1.57 s; the "Info" header (59 frames) gives 1.54 s.
      {"mpeg1-cbr-stereo.mp3", 154, 100, 64000, 100, 64000, nullptr},
      {"mpeg1-cbr-mono.mp3", 205, 200, 48000, 200, 48000, nullptr},    // 12528 × 8 / 48000 = 2.09 s
      {"mpeg2-cbr-stereo.mp3", 206, 200, 32000, 200, 32000, nullptr},  // no Info header: a walk
      {"mpeg25-cbr-mono.mp3", 214, 200, 16000, 200, 16000, nullptr},
      {"mpeg1-vbr-xing.mp3", 203, 203, -100, 200, -100, nullptr},
      // The mono Xing header sits at 21: Mp3PlayTime takes the first frame's
      // 128 kbit/s, 15278 × 8 / 128000 = 0.95 s.
      {"mpeg1-vbr-xing-mono.mp3", 203, 0, 128000, 200, -100, "Mp3PlayTime does not see a Xing header at 21"},
      {"mpeg1-vbr-vbri.mp3", 203, 200, -100, 200, -100, nullptr},
      {"id3v2.mp3", 154, 100, 64000, 100, 64000, nullptr},  // 12770 − 233 tag bytes
      {"id3v1.mp3", 154, 100, 64000, 100, 64000, nullptr},  // the 128 tag bytes count as audio
      {"id3v2-id3v1.mp3", 154, 100, 64000, 100, 64000, nullptr},
      {"drm-wrapper.mp3", 156, 100, 64000, 100, 64000, nullptr},
      // 6368 bytes; ffprobe's figure comes from the Info header's frame count.
      {"truncated.mp3", 154, 0, 64000, 0, 64000, "ffprobe reports the untruncated length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Measured m = Measure(kData + c.file);
    EXPECT_EQ(m.play_time, c.play_time);
    EXPECT_EQ(m.bit_rate, c.bit_rate);
    EXPECT_EQ(m.analysed_time, c.analysed_time);
    EXPECT_EQ(m.analysed_bit_rate, c.analysed_bit_rate);
    EXPECT_TRUE(m.messages.empty()) << m.messages.front();
    for (int t : {m.play_time, m.analysed_time}) {
      EXPECT_LE(t, c.ffprobe_cs);
      if (!c.far_from_ffprobe) {
        EXPECT_LT(c.ffprobe_cs - t, 100) << t;
      }
    }
  }
}

TEST(Mp3PlayTimeFixtureTest, GarbageHasNoFrame) {
  Measured m = Measure(kData + "garbage.mp3");
  EXPECT_EQ(m.play_time, 0);
  EXPECT_EQ(m.bit_rate, 0);
  EXPECT_EQ(m.analysed_time, 0);
  EXPECT_EQ(m.analysed_bit_rate, 0);
  EXPECT_EQ(m.messages, std::vector<std::string>{kData + "garbage.mp3: No frame found."});
}

class Mp3PlayTimeTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) { return dir.Write("a.mp3", bytes); }
  int64_t FirstFrame(const std::string& bytes, uint32_t tag_size = 0) {
    MpaFile file;
    EXPECT_TRUE(file.Open(Write(bytes)));
    int64_t at = FindFirstFrame(file, tag_size);
    EXPECT_EQ(file.Position(), at);
    return at;
  }

  test::TempDir dir;
  RecordingMessageSink sink;
  const std::string f128 = Mpeg1Frame(9, 128);  // 417 bytes
  const std::string f64 = Mpeg1Frame(5, 64);    // 208 bytes
};

TEST_F(Mp3PlayTimeTest, OneHundredTwentyEightKilobitsOverFourMillionBytes) {
  std::string bytes = f128;
  bytes.resize(4000000, '\0');
  int bit_rate = -1;
  EXPECT_EQ(Mp3PlayTime(Write(bytes), bit_rate, 0, sink), 25000);
  EXPECT_EQ(bit_rate, 128000);
}

TEST_F(Mp3PlayTimeTest, SearchStartsThirtyTwoBytesBeforeTheTagEnd) {
  // A header-like pattern inside the tag at file offset 12 and another at 970.
  auto with_tag = [&](uint32_t size) {
    std::string b = test::Id3v2Tag(size);
    b.replace(12, 4, f128.substr(0, 4));
    if (size > 980) b.replace(970, 4, f128.substr(0, 4));
    return b + f128;
  };
  EXPECT_EQ(FirstFrame(with_tag(20)), 12);            // 20 − 32 < 0: from the file start
  EXPECT_EQ(FirstFrame(with_tag(1000)), 970);         // from 968
  EXPECT_EQ(FirstFrame(with_tag(0x40000 + 33)), 12);  // a start past 0x40000 falls back to 0
  EXPECT_EQ(FirstFrame(with_tag(0x40000 + 32)), 0x40000 + 42);
  // A tag size from the caller is used as given; 0 makes the scan read it.
  std::string untagged = with_tag(1000).replace(0, 3, "XYZ");
  EXPECT_EQ(FirstFrame(untagged, 1000), 970);
  EXPECT_EQ(FirstFrame(untagged, 0), 12);
}

TEST_F(Mp3PlayTimeTest, ScanTakesOnlyFrameStartsAndStopsAfterItsLimit) {
  struct Case {
    const char* lead;  // three bytes before a real frame at 100
    int64_t found;
  } cases[] = {
      {"\xFF\xFF\x90", 100},  // second byte 0xFF
      {"\xFF\xFB\x10", 100},  // bit rate index 1
      {"\xFF\xFB\x00", 100},  // free format
      {"\xFF\xFB\xF0", 100},  // bit rate index 15
      {"\xFF\xFB\x9C", 100},  // sample rate index 3
      {"\xFF\xEB\x90", 100},  // reserved version
      {"\xFF\xF9\x90", 100},  // reserved layer
      {"\xFF\xDB\x90", 100},  // second byte below 0xE0
      {"\xFF\xFB\x20", 0},    // bit rate index 2 is taken
  };
  for (const Case& c : cases) {
    std::string lead(c.lead, 3);
    EXPECT_EQ(FirstFrame(lead + std::string(97, '\0') + f128), c.found) << std::hex << (lead[1] & 0xFF);
  }
  // A header across the border of two 1024-byte blocks is seen whole.
  EXPECT_EQ(FirstFrame(std::string(1023, '\0') + f128), 1023);
  EXPECT_EQ(FirstFrame(std::string(1022, '\0') + f128), 1022);
  // Nothing within 0x40000 bytes: the offset where the scan stopped.
  EXPECT_EQ(FirstFrame(std::string(0x40000 + 5, '\0') + f128), 0x40000);
  EXPECT_EQ(FirstFrame(std::string(50, '\0')), 50);
  EXPECT_EQ(FirstFrame(""), 0);
}

TEST_F(Mp3PlayTimeTest, MonoXingHeaderIsNotSeenByThePlayTimeButByTheWalk) {
  std::string xing_frame = Mpeg1Frame(9, 128, false, 0xC4);
  xing_frame.replace(21, 16,
                     std::string("Xing\0\0\0\x03\0\0\0\x28\0\0\x10\x4A", 16));  // 40 frames, 4170 bytes
  std::string path = Write(xing_frame + Repeat(Mpeg1Frame(9, 128, false, 0xC4), 10));
  int bit_rate = 0;
  // 11 × 417 bytes at 128 kbit/s are 0.29 s: 0 whole seconds.
  EXPECT_EQ(Mp3PlayTime(path, bit_rate, 0, sink), 0);
  EXPECT_EQ(bit_rate, 128000);
  // The header's 4170 bytes in 40 frames (1.045 s) give 3991 bytes/s:
  // 4587 bytes are 1.15 s.
  MediaInfo info;
  info.Clear();
  EXPECT_EQ(AnalyseMp3Frames(path, bit_rate, info, sink), 100);
  EXPECT_EQ(bit_rate, -100);
}

TEST_F(Mp3PlayTimeTest, XingHeaderWithoutFramesFallsBackToTheFrameBitRate) {
  std::string first = f128;
  first.replace(36, 16, std::string("Xing\0\0\0\x03\0\0\0\0\0\0\0\0", 16));
  std::string path = Write(first + Repeat(f128, 399));  // 400 × 417 bytes
  int bit_rate = 0;
  // 166800 × 8 / 128000 = 10.4 s.
  EXPECT_EQ(Mp3PlayTime(path, bit_rate, 0, sink), 1000);
  EXPECT_EQ(bit_rate, -100);
  EXPECT_TRUE(sink.messages.empty());
  // The walk shows the incomplete header and measures the frames instead.
  MediaInfo info;
  info.Clear();
  EXPECT_EQ(AnalyseMp3Frames(path, bit_rate, info, sink), 1000);
  EXPECT_EQ(bit_rate, 128000);
  EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(Mp3PlayTimeTest, WalkTellsVbrFromItsDeviationsAndChanges) {
  struct Case {
    std::string bytes;
    int play_time, bit_rate;
  } cases[] = {
      // 200 frames alternating: 199 changes > 99: VBR; 1152 × 200 / 44100 = 5.2 s.
      {Repeat(f128 + f64, 100), 500, -100},
      // 60 alternating frames: 59 changes; the last frame's rate.
      {Repeat(f128 + f64, 30), 100, 64000},
      // Three deviations only: (bytes / 16000) whole seconds at the first
      // frame's rate, the bit rate of the last frame.
      {Repeat(f128, 100) + Repeat(f64, 3), 200, 64000},
      // A constant stream padded now and then is constant: 41750 / 16000 = 2.6 s.
      {Repeat(f128 + Mpeg1Frame(9, 128, true), 50), 200, 128000},
  };
  for (const Case& c : cases) {
    int bit_rate = 0;
    MediaInfo info;
    info.Clear();
    std::strcpy(info.title, "kept");
    EXPECT_EQ(AnalyseMp3Frames(Write(c.bytes), bit_rate, info, sink), c.play_time) << c.bytes.size();
    EXPECT_EQ(bit_rate, c.bit_rate) << c.bytes.size();
    EXPECT_EQ(info.bit_rate, c.bit_rate);
    EXPECT_STREQ(info.title, "kept");
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(Mp3PlayTimeTest, BadInputGivesZeroOrAShortFigureAndNeverHangs) {
  std::string free_format = f128;
  free_format[2] = '\x00';
  std::string long_tag = test::Id3v2Tag(0);
  long_tag[7] = 3;  // 3 × 16384 + 6 × 128 + 80 = 50000 bytes claimed
  long_tag[8] = 6;
  long_tag[9] = 80;
  std::string huge_tag = test::Id3v2Tag(0);
  huge_tag[7] = 0x7F;  // 2 MB claimed: past the scan limit, so the scan starts at 0
  struct Case {
    const char* name;
    std::string bytes;
    int play_time, bit_rate, analysed_time, analysed_bit_rate;
    const char* message;  // shown by the walk, after the path and ": "
  } cases[] = {
      {"empty", "", 0, 0, 0, 0, "No frame found."},
      {"free format", Repeat(free_format, 40), 0, 0, 0, 0, "No frame found."},
      {"tag past the end", long_tag + Repeat(f128, 40), 0, 0, 0, 0, "No frame found."},
      // 16690 × 8 / 128000 = 1.04 s from the frame after the tag header.
      {"huge tag", huge_tag + Repeat(f128, 40), 100, 128000, 0, 0, "No frame found."},
      // 40 frames then 5000 bytes of 0xFF: 21680 × 8 / 128000 = 1.36 s; the
      // walk ends at the last frame, and the stream's bytes give 1.36 s too.
      {"0xFF run", Repeat(f128, 40) + std::string(5000, '\xFF'), 100, 128000, 100, 128000, nullptr},
      // The scan takes the three bytes for a header; nothing follows it.
      {"cut header", f128.substr(0, 3), 0, 128000, 0, 0, "No frame found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.messages.clear();
    Measured m = Measure(Write(c.bytes));
    EXPECT_EQ(m.play_time, c.play_time);
    EXPECT_EQ(m.bit_rate, c.bit_rate);
    EXPECT_EQ(m.analysed_time, c.analysed_time);
    EXPECT_EQ(m.analysed_bit_rate, c.analysed_bit_rate);
    if (c.message) {
      EXPECT_EQ(m.messages, std::vector<std::string>{dir.Path("a.mp3") + ": " + c.message});
    } else {
      EXPECT_TRUE(m.messages.empty());
    }
  }
}

TEST_F(Mp3PlayTimeTest, AFileThatCannotBeOpened) {
  Measured m = Measure(dir.Path("missing.mp3"));
  EXPECT_EQ(m.play_time, 0);
  EXPECT_EQ(m.bit_rate, 0);
  EXPECT_EQ(m.analysed_time, 0);
  EXPECT_EQ(m.messages, std::vector<std::string>{dir.Path("missing.mp3") +
                                                 ": 'open'\nCan't open the file.\n" + std::strerror(ENOENT)});
}

}  // namespace
}  // namespace zef
