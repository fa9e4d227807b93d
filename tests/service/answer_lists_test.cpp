// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/answer_lists.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(AnswerLists, SearchListReadsOnlyTheEntriesPresent) {
  auto entries = ParseSearchList("2@#A@#T1@#B@#T2@#");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].artist, "B");
  EXPECT_EQ(entries[1].title, "T2");
  // The last title may end with the text.
  entries = ParseSearchList("1@#A@#Last");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "Last");
  // A count larger than the entries, empty fields, a count of zero, no "@#".
  EXPECT_EQ(ParseSearchList("99@#A@#T@#").size(), 1u);
  entries = ParseSearchList("2@#@#@#@#");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].artist, "");
  EXPECT_EQ(entries[1].title, "");
  EXPECT_TRUE(ParseSearchList("0@#A@#T@#").empty());
  EXPECT_TRUE(ParseSearchList("3").empty());
  EXPECT_TRUE(ParseSearchList("-5@#A@#T").empty());
  EXPECT_TRUE(ParseSearchList("99999999999999999999@#A").empty());  // an artist without an end
  EXPECT_EQ(ParseSearchList("2@#A@#T@#B").size(), 1u);              // ... likewise
}

TEST(AnswerLists, CandidatePlayTimeIsReadAtTheLastColon) {
  EXPECT_EQ(CandidatePlayTime("Song (3:05)"), 185);
  EXPECT_EQ(CandidatePlayTime("Song 12:30"), 750);
  EXPECT_EQ(CandidatePlayTime("Re: Song 4:07"), 247);
  EXPECT_EQ(CandidatePlayTime("Re: Song"), 0);  // the last ":" follows a letter
  EXPECT_EQ(CandidatePlayTime("5:"), 300);
  EXPECT_EQ(CandidatePlayTime("Song"), 0);
}

TEST(AnswerLists, CandidatesAreReadWholeOrNotAtAll) {
  auto list = ParseCandidateList("3@#A@#T (3:00)@#80@#B@#U@#");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].score, 80);
  EXPECT_EQ(list[0].play_time_s, 180);
  EXPECT_TRUE(ParseCandidateList("0@#A@#T@#1@#").empty());
  EXPECT_FALSE(ChooseCandidate("0", 100));
  EXPECT_FALSE(ChooseCandidate("", 100));
}

TEST(AnswerLists, ChooseCandidateByPlayTimeThenScore) {
  // Equal scores: the play time closest to the file's wins.
  const char* equal = "3@#A@#Far (5:00)@#70@#B@#Near (3:10)@#70@#C@#Mid (4:00)@#70@#";
  EXPECT_EQ(ChooseCandidate(equal, 19000)->artist, "B");
  // Unknown play time: the score alone, the first of equal scores.
  EXPECT_EQ(ChooseCandidate(equal, 0)->artist, "A");
  // Closeness comes before the score ...
  const char* mixed = "2@#A@#Best (2:00)@#95@#B@#Close (3:00)@#60@#";
  EXPECT_EQ(ChooseCandidate(mixed, 18000)->artist, "B");
  EXPECT_EQ(ChooseCandidate(mixed, 5)->artist, "A");  // under a second counts as unknown
  // ... and the score orders candidates of equal closeness.
  const char* tie = "3@#A@#X (3:00)@#10@#B@#Y (3:20)@#90@#C@#Z (2:40)@#50@#";
  EXPECT_EQ(ChooseCandidate(tie, 18000)->artist, "A");
  EXPECT_EQ(ChooseCandidate(tie, 19000)->artist, "B");  // 3:20 and 2:40 both 10 s away from 3:10
}

}  // namespace
}  // namespace zef
