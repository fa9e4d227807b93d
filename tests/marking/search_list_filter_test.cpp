// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/search_list_filter.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace zef {
namespace {

TEST(SearchListFilter, CountsAndMessages) {
  const std::string mp3 = test::Fixture("mp3/mpeg1-cbr-stereo.mp3");
  const std::string drm = test::Fixture("mp3/drm-wrapper.mp3");
  const std::string wma = test::Fixture("wma/tagged.wma");
  const std::string protected_wma = test::Fixture("wma/protected.wma");
  const std::string broken_wma = test::Fixture("mp3/garbage.mp3.wma");  // missing: cannot be opened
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
  EXPECT_EQ(CheckSingleFileForSearch(&one, false, false),
            "Sorry, You can't input lyrics, because of DRM protection.");
  EXPECT_EQ(CheckSingleFileForSearch(&one, false, true), "");
  ListedFile vbr{mp3, "VBR, 00:01", "NO"};
  EXPECT_EQ(CheckSingleFileForSearch(&vbr, false, false), "VBR file is not supported.");
  ListedFile broken{broken_wma, "BROKEN", "NO"};
  EXPECT_EQ(CheckSingleFileForSearch(&broken, true, true), "This file may be broken.");
  EXPECT_EQ(CheckSingleFileForSearch(nullptr, true, true),
            "There is no music file. Please select the music file.");
}

}  // namespace
}  // namespace zef
