// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_classification.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lyrics/model_catalogue.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "zef/block_encoder.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

const std::string kData = test::Fixture("");

TEST(FileClassification, ExtensionsAndMarkableFiles) {
  EXPECT_TRUE(HasExtension("song.mp3x", "mp3"));
  EXPECT_TRUE(HasExtension("a.b/SONG.Mp3", "mp3"));
  EXPECT_FALSE(HasExtension("song", "mp3"));
  EXPECT_FALSE(HasExtension("song.mp", "mp3"));

  test::TempDir dir;
  struct Case {
    std::string name;
    bool create;
    int expected;
  } cases[] = {{"a.mp3", true, 1}, {"a.ASF", true, 1}, {"a.oggx", true, 1}, {"a.flac", true, -1},
               {"noextension", true, -1}, {"a.wma", false, 0}, {"a.mp", true, -1}};
  for (const Case& c : cases) {
    std::string path = c.create ? dir.Write(c.name, "x") : dir.Path(c.name);
    EXPECT_EQ(CheckMarkable(path), c.expected) << c.name;
  }
}

TEST(FileClassification, BlockVersion) {
  test::TempDir dir;
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n")), 1);
  BlockParams p;
  p.model_name = "MODEL1";
  p.version_hi = 1;
  p.version_lo = 2;
  std::string marked = dir.Write("m.mp3", std::string(500, '\x11'));
  ASSERT_EQ(WriteBlockMp3(marked, EncodePlainBlock({}, 0, p, BlockKey{}), ""), kWriteOk);
  p.version_lo = 3;
  std::string other = dir.Write("o.mp3", std::string(500, '\x11'));
  ASSERT_EQ(WriteBlockMp3(other, EncodePlainBlock({}, 0, p, BlockKey{}), ""), kWriteOk);
  struct Case {
    std::string path;
    int expected;
  } cases[] = {{marked, 100},
               {other, 7},
               {kData + "mp3/id3v2.mp3", 5},
               {kData + "mp3/mpeg1-cbr-stereo.mp3", 3},
               {dir.Path("missing.mp3"), 2},
               {kData + "ogg/bare.ogg", 0},
               {kData + "wma/short-lyrics.wma", 6},
               {kData + "wma/tagged.wma", 5},
               {dir.Write("x.flac", "x"), 4},
               {"nodot", 1}};
  for (const Case& c : cases) EXPECT_EQ(CheckBlockVersion(c.path), c.expected) << c.path;
  FreeCatalogue();
}

TEST(FileClassification, SearchListFilterCountsAndMessage) {
  const std::string mp3 = kData + "mp3/mpeg1-cbr-stereo.mp3";
  const std::string drm = kData + "mp3/drm-wrapper.mp3";
  const std::string wma = kData + "wma/tagged.wma";
  const std::string protected_wma = kData + "wma/protected.wma";
  const std::string broken_wma = kData + "mp3/garbage.mp3.wma";  // missing: cannot be opened
  std::vector<ListedFile> files = {
      {test::Fixture("mp3"), "", ""},  // a folder row
      {mp3, "00:01", "NO"},
      {drm, "VBR, 00:01", "NO"},  // VBR and DRM: counted as VBR only
      {drm, "DRM", "NO"},
      {wma, "00:01", "NO"},
      {protected_wma, "DRM", "NO"},
      {broken_wma, "BROKEN", "NO"},
  };
  SearchListFilter f = FilterSearchList(files, false, false);
  ASSERT_EQ(f.accepted.size(), 2u);
  EXPECT_EQ(f.accepted[0].path, mp3);
  EXPECT_EQ(f.accepted[1].path, wma);
  EXPECT_EQ(f.vbr, 1);
  EXPECT_EQ(f.protected_files, 2);
  EXPECT_EQ(f.broken, 1);
  EXPECT_EQ(f.message,
            "Found : 1 Files are VBR files.\r\nFound : 2 Files are protected by DRM solution.\r\n"
            "Found : 1 Files are broken.\r\n\r\nYou can't search lyrics for 4 files.");

  // With WM DRM support a protected WMA file is still left out, uncounted;
  // with VBR support the wrapped MP3 file counts as protected instead.
  f = FilterSearchList(files, true, true);
  EXPECT_EQ(f.accepted.size(), 2u);
  EXPECT_EQ(f.vbr, 0);
  EXPECT_EQ(f.protected_files, 2);
  EXPECT_EQ(FilterSearchList({{mp3, "00:01", "NO"}}, false, false).message, "");

  ListedFile one{protected_wma, "DRM", "NO"};
  EXPECT_EQ(CheckSingleFileForSearch(&one, false, false), "Sorry, You can't input lyrics, because of DRM protection.");
  EXPECT_EQ(CheckSingleFileForSearch(&one, false, true), "");
  ListedFile vbr{mp3, "VBR, 00:01", "NO"};
  EXPECT_EQ(CheckSingleFileForSearch(&vbr, false, false), "VBR file is not supported.");
  ListedFile broken{broken_wma, "BROKEN", "NO"};
  EXPECT_EQ(CheckSingleFileForSearch(&broken, true, true), "This file may be broken.");
  EXPECT_EQ(CheckSingleFileForSearch(nullptr, true, true), "There is no music file. Please select the music file.");
}

}  // namespace
}  // namespace zef
