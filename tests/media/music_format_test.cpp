// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/music_format.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

// Each path is checked twice. By default only the first three characters after the last dot are
// compared, ignoring case, so "mp3x" still counts as MP3, while kWhole needs the whole extension
// to match. A dot in a folder name does not count, and a name without any dot gives kNoExtension.
TEST(MusicFormat, TheNameDecides) {
  struct Case {
    const char* path;
    MusicFormat first_three;
    MusicFormat whole;
  } cases[] = {
      {"a/song.mp3", MusicFormat::kMp3, MusicFormat::kMp3},
      {"SONG.Mp3", MusicFormat::kMp3, MusicFormat::kMp3},
      {"song.mp3x", MusicFormat::kMp3, MusicFormat::kOther},  // three characters decide
      {"song.WMA", MusicFormat::kWma, MusicFormat::kWma},
      {"song.ogg", MusicFormat::kOgg, MusicFormat::kOgg},
      {"song.asf", MusicFormat::kAsf, MusicFormat::kAsf},
      {"song.mp", MusicFormat::kOther, MusicFormat::kOther},
      {"song.flac", MusicFormat::kOther, MusicFormat::kOther},
      {"a.mp3/song.ogg", MusicFormat::kOgg, MusicFormat::kOgg},  // the last "." counts
      {"song", MusicFormat::kNoExtension, MusicFormat::kNoExtension},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MusicFormatOf(c.path), c.first_three) << c.path;
    EXPECT_EQ(MusicFormatOf(c.path, ExtensionMatch::kWhole), c.whole) << c.path;
  }
  EXPECT_TRUE(IsWmaContainer(MusicFormat::kAsf));
  EXPECT_FALSE(IsWmaContainer(MusicFormat::kMp3));
}

}  // namespace
}  // namespace zef
