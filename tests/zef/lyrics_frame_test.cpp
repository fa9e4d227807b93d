// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/lyrics_frame.h"

#include <gtest/gtest.h>

#include "support/id3_builder.h"
#include "support/test_blocks.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;
using test::Id3Frame;

TEST(LyricsFrame, LayoutAndLookup) {
  const Bytes block = {'[', 'M', ']', 0};
  EXPECT_EQ(MakeLyricsFrame(block),
            (Bytes{'U', 'S', 'L', 'T', 0, 0, 0, 10,  // identifier, data size = block + 6
                   0,   0,                           // flags
                   0,                                // text encoding
                   0,   0,   0,                      // language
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
