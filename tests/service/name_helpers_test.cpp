// SPDX-License-Identifier: GPL-3.0-or-later
// The name helpers work on CP949 text; the cases are written in UTF-8 and
// converted, so that the double-byte rules are exercised on real bytes.
#include "service/name_helpers.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace zef {
namespace {

std::string Cp(const std::string& utf8) { return AnsiCodePage().FromUtf8(utf8); }
std::string Utf(const std::string& ansi) { return AnsiCodePage().ToUtf8(ansi); }

struct Case {
  const char* in;
  const char* out;
};

TEST(NameHelpers, CleanArtist) {
  const Case cases[] = {
      {"Band 2", "Band "},             // one digit goes, the blank stays
      {"Artist 12", "Artist "},        // two digits
      {"Seoul 123", "Seoul "},         // three digits in a text longer than 6 bytes
      {"A123", "A1"},                  // ... but two in a short one
      {"Vol 1.5", "Vol "},             // digit, dot, digit
      {"  Trimmed  ", "Trimmed"},      //
      {"7", ""},                       //
      {"김건모 3집 Best", "김건모 "},  // cut at "3집", then the trailing digit
      {"집 3", "집 "},                 // the album word needs a digit before it
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf(CleanArtist(Cp(c.in))), c.out) << c.in;
}

TEST(NameHelpers, CleanTitle) {
  const Case cases[] = {
      {"[03] Song", "Song"},                // a bracketed track number goes
      {"[Live] Song", "[Live] Song"},       // a bracketed word stays
      {"[2nd] Song", "[2nd] Song"},         // a digit followed by letters stays
      {"[ 1-2._] Song", "Song"},            //
      {"[] Song", "Song"},                  // an empty pair counts as plain
      {"[12]", "[12]"},                     // the whole title stays
      {"01.Word (Remix)", "Word (Remix)"},  // round brackets are kept in tags
      {"12 Song", " Song"},                 // two digits go, the blank stays
      {"1. Intro", " Intro"},               //
      {"5", ""},                            //
      {"Song [", "Song"},                   // unpaired brackets go alone
      {"Song ]x", "Song x"},                //
      {"아리랑 [01]", "아리랑"},            //
  };
  for (const Case& c : cases) EXPECT_EQ(Utf(CleanTitle(Cp(c.in))), c.out) << c.in;
}

TEST(NameHelpers, CutTo30NeverSplitsADoubleByteCharacter) {
  EXPECT_EQ(CutTo30(std::string(29, 'a')), std::string(29, 'a'));
  EXPECT_EQ(CutTo30(std::string(35, 'a')), std::string(30, 'a'));
  // A double-byte character starting at byte 29 is cut off.
  EXPECT_EQ(CutTo30(std::string(29, 'a') + Cp("가")), std::string(29, 'a'));
  // One starting at byte 28 ends at byte 30 and stays.
  EXPECT_EQ(CutTo30(std::string(28, 'a') + Cp("가") + "b"), std::string(28, 'a') + Cp("가"));
  std::string hangul;
  for (int i = 0; i < 20; ++i) hangul += Cp("가");
  EXPECT_EQ(CutTo30(hangul).size(), 30u);
  EXPECT_EQ(CutTo30("x" + hangul).size(), 29u);
}

TEST(NameHelpers, BlanksAndEscapes) {
  EXPECT_EQ(TrimBlanks("  a b \t "), "a b \t");
  EXPECT_EQ(RemoveBlanks(" a b  c "), "abc");
  EXPECT_EQ(RemoveBlanks(std::string(600, 'x')).size(), 511u);
  EXPECT_EQ(EscapeValue(""), "*****");
  EXPECT_EQ(EscapeValue("Simon & Garfunkel"), "Simon %26 Garfunkel");
  // The escaped value fits its field: no half "%26", no half character.
  std::string long_value = std::string(509, 'a') + "&";
  EXPECT_EQ(EscapeValue(long_value), std::string(509, 'a'));
  std::string escaped = EscapeValue(std::string(510, 'a') + Cp("가"));
  EXPECT_EQ(escaped, std::string(510, 'a'));
}

TEST(NameHelpers, StripBrackets) {
  const Case cases[] = {
      {"[[Live]] Song", "[Live] Song"},  // one of "[[" and one of "]]" go; a word stays
      {"Song [OST] x", "Song  x"},       // genre words go
      {"Song [ost version]", "Song "},   // ... compared without case
      {"[01] Song", " Song"},            // plain numbers go
      {"Song (Live) [팝]", "Song  "},    // a round part always goes
      {"Song (x", "Song x"},             // unpaired brackets go alone
      {"Song )x(", "Song )x"},           //
      {"(Intro)", "(Intro)"},            // not the whole name
  };
  for (const Case& c : cases) EXPECT_EQ(Utf(StripBrackets(Cp(c.in))), c.out) << c.in;
}

TEST(NameHelpers, CleanFileName) {
  const Case cases[] = {
      {"/music/01 - Artist - Title.mp3", "Artist - Title"},  // a track number with " -" goes
      {"/music/01.Song.mp3", "Song"},                        //
      {"/music/01.mp3", "01"},                               // nothing after the number
      {"/music/2a.mp3", "2a"},                               // one character after it
      {"/music/2가.mp3", "2가"},                             // ... a double-byte one too
      {"/music/2가나.mp3", "가나"},                          //
      {"/music/사본 - Song.mp3", "Song"},                    // the copy prefix
      {"/m/a+b;c=d@e^f~g!h.mp3", "a b c d e f_g h"},         // symbol characters
      {"/m/Song ★.mp3", "Song"},                             // a symbol-row character: two blanks
      {"/m/(Live) Artist - Title [OST].mp3", "Artist - Title"},
      {"C:\\Music\\Artist - Title.wma", "Artist - Title"},
      {"noslash.mp3", ""},
      {"/music/noextension", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf(CleanFileName(Cp(c.in))), c.out) << c.in;
}

TEST(NameHelpers, NamesFromFileName) {
  struct Split {
    const char* path;
    const char* artist;
    const char* title;
  } cases[] = {
      // One dash: the split, blanks removed.
      {"/m/Kim Gun Mo - Wrong Meeting.mp3", "KimGunMo", "WrongMeeting"},
      {"/m/Artist_Title.mp3", "Artist", "Title"},    // one underscore
      {"/m/Artist-Album-Title.mp3", "", ""},         // two dashes: no values
      {"/m/Artist_-_Title.mp3", "Artist", "Title"},  // "_-_" is a dash
      {"/m/A_B_C.mp3", "A", "BC"},                   // several underscores: the first
      {"/m/[Artist] Title_Name.mp3", "Artist", "TitleName"},
      {"/m/김건모_3집_잘못된만남.mp3", "김건모", "잘못된만남"},  // right after "3집"
      {"/m/김건모 3집 노래.mp3", "김건모", "노래"},
      {"/m/가나다 노래.mp3", "가나다", "노래"},  // three double-byte characters, a blank
      {"/m/가나다1 노래.mp3", "가나다", "노래"},
      {"/m/가나 노래.mp3", "", ""},
      {"/m/Song Title.mp3", "", ""},
      {"/m/Title.mp3", "", ""},
  };
  for (const Split& c : cases) {
    FileNameValues v = NamesFromFileName(Cp(c.path));
    EXPECT_EQ(Utf(v.artist), c.artist) << c.path;
    EXPECT_EQ(Utf(v.title), c.title) << c.path;
  }
}

}  // namespace
}  // namespace zef
