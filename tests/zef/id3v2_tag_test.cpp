// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/id3v2_tag.h"

#include <gtest/gtest.h>

#include "support/id3_builder.h"
#include "support/test_blocks.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;
using test::Id3Frame;

std::vector<std::string> Ids(const Id3v2FrameWalk& walk) {
  std::vector<std::string> ids;
  for (const Id3v2Frame& f : walk.frames) ids.emplace_back(f.id.begin(), f.id.end());
  return ids;
}

TEST(Id3v2Tag, HeaderSizeIsTheUnmaskedSumOfFourGroups) {
  EXPECT_EQ(Id3v2TagSize(Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0x08, 0x10}), 0x410u);
  EXPECT_EQ(Id3v2TagSize(Bytes{'I', 'D', '3', 3, 0, 0, 0, 0, 0x01, 0x80}), 0x100u);  // high bit not masked
  EXPECT_EQ(Id3v2TagSize(Bytes{'I', 'D', '2', 3, 0, 0, 0, 0, 0x08, 0x10}), 0u);
  EXPECT_EQ(Id3v2TagSize(Bytes{'I', 'D', '3'}), 0u);
  uint8_t p[4];
  PutSyncsafe(p, 1040 + 300);
  EXPECT_EQ(ReadSyncsafe(p), 1340u);
}

TEST(Id3v2Tag, Version4FrameSizesAreSyncsafe) {
  // A 200-byte picture frame: as a plain number its syncsafe size would read
  // 0x148 = 328 and swallow the title frame after it.
  Bytes area = Id3Frame("APIC", Bytes(200, 0xAB), 4);
  Append(area, Id3Frame("TIT2", test::TextFrameData("Title"), 4));
  area.resize(area.size() + 30, 0);
  Id3v2Header v4;
  v4.major = 4;
  Id3v2FrameWalk walk = WalkFrames(area, v4);
  EXPECT_EQ(Ids(walk), (std::vector<std::string>{"APIC", "TIT2"}));
  EXPECT_EQ(walk.frames[0].size, 210u);
  EXPECT_FALSE(walk.broken);
}

TEST(Id3v2Tag, ExtendedHeadersAreSkipped) {
  Bytes frames = Id3Frame("TIT2", test::TextFrameData("x"));
  Bytes v3 = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};  // size 6 after the size field
  Append(v3, frames);
  Id3v2Header h3;
  h3.flags = 0x40;
  Id3v2FrameWalk walk = WalkFrames(v3, h3);
  EXPECT_EQ(walk.frames_start, 10u);
  EXPECT_EQ(Ids(walk), std::vector<std::string>{"TIT2"});

  Bytes v4 = {0, 0, 0, 6, 1, 0};  // syncsafe size 6 counting itself
  Append(v4, Id3Frame("TIT2", test::TextFrameData("x"), 4));
  Id3v2Header h4;
  h4.major = 4;
  h4.flags = 0x40;
  walk = WalkFrames(v4, h4);
  EXPECT_EQ(walk.frames_start, 6u);
  EXPECT_EQ(Ids(walk), std::vector<std::string>{"TIT2"});

  Bytes bad = {0, 0, 1, 0};  // claims more than the area
  EXPECT_TRUE(WalkFrames(bad, h3).broken);
}

TEST(Id3v2Tag, WalkStopsAtPaddingOrABrokenFrame) {
  Bytes area = Id3Frame("TIT2", test::TextFrameData("a"));
  Append(area, Id3Frame("TPE1", test::TextFrameData("b")));
  const size_t good = area.size();
  Bytes padded = area;
  padded.resize(good + 20, 0);
  Id3v2Header h;
  Id3v2FrameWalk walk = WalkFrames(padded, h);
  EXPECT_EQ(Ids(walk), (std::vector<std::string>{"TIT2", "TPE1"}));
  EXPECT_EQ(walk.end, good);
  EXPECT_FALSE(walk.broken);

  Bytes broken = area;
  Append(broken, Bytes{'T', 'A', 'L', 'B', 0, 0, 1, 0, 0, 0, 'z'});  // 256 bytes claimed, 1 there
  walk = WalkFrames(broken, h);
  EXPECT_EQ(walk.frames.size(), 2u);
  EXPECT_TRUE(walk.broken);
  EXPECT_EQ(walk.end, good);
}

TEST(Id3v2Tag, LyricsFrameLayoutAndLookup) {
  const Bytes block = {'[', 'M', ']', 0};
  EXPECT_EQ(MakeLyricsFrame(block),
            (Bytes{'U', 'S', 'L', 'T', 0, 0, 0, 10,  // identifier, data size = block + 6
                   0, 0,                             // flags
                   0,                                // text encoding
                   0, 0, 0,                          // language
                   ')', 0,                           // content descriptor
                   '[', 'M', ']', 0}));
  Bytes big(200, 1);
  Bytes v4 = MakeLyricsFrame(big, 4);
  EXPECT_EQ(Bytes(v4.begin() + 4, v4.begin() + 8), (Bytes{0, 0, 1, 0x4E}));  // 206, syncsafe

  // Lookup finds the first lyrics frame that holds a ZEF block, past text
  // that merely contains "USLT" and past lyrics of other programs.
  const Bytes zef = test::PlainTestBlock(1);
  Bytes area = Id3Frame("TIT2", test::TextFrameData("USLT in a title"));
  Append(area, test::OtherLyricsFrame("eng", "[00:01.00]la la"));
  Append(area, MakeLyricsFrame(zef));
  Append(area, test::OtherLyricsFrame("\x01\x02\x03", "more"));
  Id3v2Header h;
  auto found = FindLyricsBlock(area, h);
  ASSERT_TRUE(found);
  EXPECT_EQ(Bytes(found->begin(), found->end()), zef);
  EXPECT_EQ(OtherLyrics(area, h), (std::vector<std::string>{"eng", "no language"}));
  Id3v2Header v2;
  v2.major = 2;
  EXPECT_FALSE(FindLyricsBlock(area, v2));
  // A frame too short for a block header holds no block.
  EXPECT_FALSE(FindLyricsBlock(MakeLyricsFrame(block), h));
}

}  // namespace
}  // namespace zef
