// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics search dialog's rules: stepping through a list, the tag
// information, the status texts.
#include <gtest/gtest.h>

#include <cstring>

#include "marking/search_file_list.h"
#include "marking/search_texts.h"

namespace zef {
namespace {

TEST(SearchFileList, OneFileHasNoStepping) {
  SearchFileList one = SearchFileList::Single("/music/a.mp3");
  EXPECT_FALSE(one.ListMode());
  EXPECT_EQ(one.Current(), "/music/a.mp3");
  EXPECT_EQ(one.PositionText(), "");
  EXPECT_FALSE(one.PrevEnabled());
  EXPECT_FALSE(one.NextEnabled());
  EXPECT_FALSE(one.Next());
}

TEST(SearchFileList, StepsWithinTheList) {
  SearchFileList list = SearchFileList::List({"a", "b", "c"});
  struct Step {
    bool next;  // NEXT, else PREV
    bool moves;
    const char* current;
    const char* text;
    bool prev_on, next_on;
  };
  EXPECT_EQ(list.PositionText(), "001 / 003");
  EXPECT_FALSE(list.PrevEnabled());
  EXPECT_TRUE(list.NextEnabled());
  for (const Step& s : std::vector<Step>{{false, false, "a", "001 / 003", false, true},
                                         {true, true, "b", "002 / 003", true, true},
                                         {true, true, "c", "003 / 003", true, false},
                                         {true, false, "c", "003 / 003", true, false},
                                         {false, true, "b", "002 / 003", true, true}}) {
    EXPECT_EQ(s.next ? list.Next() : list.Prev(), s.moves) << s.current;
    EXPECT_EQ(list.Current(), s.current);
    EXPECT_EQ(list.PositionText(), s.text);
    EXPECT_EQ(list.PrevEnabled(), s.prev_on) << s.current;
    EXPECT_EQ(list.NextEnabled(), s.next_on) << s.current;
  }
  // A list of one entry never leaves it.
  SearchFileList single = SearchFileList::List({"only"});
  EXPECT_EQ(single.PositionText(), "001 / 001");
  EXPECT_FALSE(single.NextEnabled());
  EXPECT_FALSE(single.Next());
}

FileInfo Info(int32_t bit_rate, int32_t play_time_cs, const char* artist, const char* title) {
  FileInfo info;
  info.Clear();
  info.bit_rate = bit_rate;
  info.play_time_cs = play_time_cs;
  std::strcpy(info.artist, artist);
  std::strcpy(info.title, title);
  return info;
}

TEST(SearchTexts, TagInformation) {
  struct Case {
    FileInfo info;
    const char* text;
    const char* title;
  };
  for (const Case& c : std::vector<Case>{
           {Info(128000, 25432, "Singer", "Song"), "128 Kbps, 04:14", "Song"},
           {Info(FileInfo::kBitRateVbr, 6000 * 12 + 505, "Singer", "Song"), "VBR, 12:05", "Song"},
           {Info(64999, 99, "", ""), "64 Kbps, 00:00", "Name - Title.mp3"},
           {Info(0, FileInfo::kPlayTimeProtected, "", "T"), "0 Kbps, 00:00", "T"}}) {
    TagDisplay shown = TagDisplayFor(c.info, "/music/Name - Title.mp3");
    EXPECT_EQ(shown.info, c.text);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.artist, c.info.artist);
  }
}

TEST(SearchTexts, StatusText) {
  EXPECT_EQ(SearchStatusText("/m/a.mp3", 12), "/m/a.mp3\r\n\r\nNo Result or too many result.");
  EXPECT_EQ(SearchStatusText("/m/a.mp3", 104),
            "/m/a.mp3\r\n\r\nSorry, You can't input lyrics, because of DRM protection.");
  // What happened follows the message where the message does not say it.
  EXPECT_EQ(SearchStatusText("/m/a.mp3", -5), "/m/a.mp3\r\n\r\nUnKnown Error! (the lyrics text has no line)");
}

}  // namespace
}  // namespace zef
