// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/id3v2_tag.h"

#include <gtest/gtest.h>

#include "support/id3_builder.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;
using test::Id3Frame;

// Collects the four-character IDs of the walked frames in order, so a walk can be compared with a
// list of strings.
std::vector<std::string> Ids(const Id3v2FrameWalk& walk) {
  std::vector<std::string> ids;
  for (const Id3v2Frame& f : walk.frames) ids.emplace_back(f.id.begin(), f.id.end());
  return ids;
}

// The size bytes 8 and 9 are read as 7-bit groups: 0x08 × 128 + 0x10 = 0x410. In the second case
// 0x01 × 128 + 0x80 = 0x100, because the high bit is added as it is. A wrong magic or a 3-byte
// header gives 0.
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
  // Thirty zero bytes of padding follow the two frames.
  area.resize(area.size() + 30, 0);
  Id3v2Header v4;
  v4.major = 4;
  Id3v2FrameWalk walk = WalkFrames(area, v4);
  EXPECT_EQ(Ids(walk), (std::vector<std::string>{"APIC", "TIT2"}));
  // The recorded size counts the 10-byte frame header together with the 200 bytes of data.
  EXPECT_EQ(walk.frames[0].size, 210u);
  EXPECT_FALSE(walk.broken);
}

TEST(Id3v2Tag, ExtendedHeadersAreSkipped) {
  Bytes frames = Id3Frame("TIT2", test::TextFrameData("x"));
  // With flag 0x40, a version 3 extended-header size counts only the bytes after the size field,
  // so the frames start at 4 + 6 = 10.
  Bytes v3 = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};  // size 6 after the size field
  Append(v3, frames);
  Id3v2Header h3;
  h3.flags = 0x40;
  Id3v2FrameWalk walk = WalkFrames(v3, h3);
  EXPECT_EQ(walk.frames_start, 10u);
  EXPECT_EQ(Ids(walk), std::vector<std::string>{"TIT2"});

  // In version 4 the syncsafe size counts the extended header itself, so the frames start at 6.
  Bytes v4 = {0, 0, 0, 6, 1, 0};  // syncsafe size 6 counting itself
  Append(v4, Id3Frame("TIT2", test::TextFrameData("x"), 4));
  Id3v2Header h4;
  h4.major = 4;
  h4.flags = 0x40;
  walk = WalkFrames(v4, h4);
  EXPECT_EQ(walk.frames_start, 6u);
  EXPECT_EQ(Ids(walk), std::vector<std::string>{"TIT2"});

  // A plain size of 0x100 = 256 against a 4-byte area marks the walk broken.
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
  // The walk stops at the first zero padding byte, so end is the offset just past TPE1 and the
  // padding does not count as damage.
  EXPECT_EQ(walk.end, good);
  EXPECT_FALSE(walk.broken);

  Bytes broken = area;
  Append(broken, Bytes{'T', 'A', 'L', 'B', 0, 0, 1, 0, 0, 0, 'z'});  // 256 bytes claimed, 1 there
  walk = WalkFrames(broken, h);
  EXPECT_EQ(walk.frames.size(), 2u);
  EXPECT_TRUE(walk.broken);
  // A frame that claims more bytes than remain is dropped. The two frames before it are kept, and
  // end stays just past them.
  EXPECT_EQ(walk.end, good);
}

}  // namespace
}  // namespace zef
