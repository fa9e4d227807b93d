// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "lyrics/model_catalogue.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "zef/block_encoder.h"
#include "zef/file_block.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

// LoadCatalogue fills a catalogue shared by the whole program, which CheckBlockVersion reads.
// FreeCatalogue at the end pairs with it.
TEST(BlockVersionCheck, ByTypeAndCatalogue) {
  test::TempDir dir;
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n")),
            1);
  BlockParams p;
  p.model_name = "MODEL1";
  p.version_hi = 1;
  p.version_lo = 2;
  std::string marked = dir.Write("m.mp3", std::string(500, '\x11'));
  // BlockKey{} gives the default key. The block has no records, since only the model and version
  // matter to the check.
  ASSERT_EQ(WriteBlockMp3(marked, EncodePlainBlock({}, 0, p, BlockKey{}), ""), kWriteOk);
  p.version_lo = 3;
  std::string other = dir.Write("o.mp3", std::string(500, '\x11'));
  ASSERT_EQ(WriteBlockMp3(other, EncodePlainBlock({}, 0, p, BlockKey{}), ""), kWriteOk);
  struct Case {
    std::string path;
    int expected;
  } cases[] = {{marked, 100},
               {other, 7},
               {test::Fixture("mp3/id3v2.mp3"), 5},
               {test::Fixture("mp3/mpeg1-cbr-stereo.mp3"), 3},
               {dir.Path("missing.mp3"), 2},
               {test::Fixture("ogg/bare.ogg"), 0},
               {test::Fixture("wma/short-lyrics.wma"), 6},
               {test::Fixture("wma/tagged.wma"), 5},
               {dir.Write("x.flac", "x"), 4},
               {"nodot", 1}};
  for (const Case& c : cases) EXPECT_EQ(CheckBlockVersion(c.path), c.expected) << c.path;
  FreeCatalogue();
}

}  // namespace
}  // namespace zef
