// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile_file.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

const char* kIni =
    "Stray=before any section\r\n"
    "[Model]\r\n"
    "; a comment = not a key\r\n"
    "  Name = Model One  \r\n"
    "name=second key of the same name\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Width=128\r\n"
    "Negative=-5\r\n"
    "Unit=12px\r\n"
    "Text=abc\r\n"
    "Empty=\r\n"
    "Bare\r\n"
    "[ model ]\r\n"
    "Name=shadowed section\r\n"
    "Other=only here\r\n"
    "[Second]\r\n"
    "Width=64\r\n";

TEST(ProfileFile, StringLookupsFollowThePrivateProfileRules) {
  ProfileFile p = ProfileFile::FromText(kIni);
  struct Case {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"Model", "Name", "Model One"},        // trimmed, first key of a name wins
      {"MODEL", "NAME", "Model One"},        // no regard to case
      {" model ", "name", "Model One"},      // the asked name is trimmed too
      {"Model", "Quoted", "  padded  "},     // quotes removed, inner blanks kept
      {"Model", "Empty", ""},
      {"Model", "Bare", ""},
      {"Model", "Other", "default"},         // the second [model] section is never read
      {"Model", "; a comment", "default"},
      {"", "Stray", "default"},              // no section before the first header
      {"Missing", "Name", "default"},
      {"Second", "Width", "64"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.GetString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
  }
}

TEST(ProfileFile, StringsAreCutToTheCallersBuffer) {
  ProfileFile p = ProfileFile::FromText(kIni);
  EXPECT_EQ(p.GetString("Model", "Name", "", 6), "Model");  // 5 characters and the zero
  EXPECT_EQ(p.GetString("Missing", "Name", "Nothing at all", 8), "Nothing");
  EXPECT_EQ(p.GetString("Model", "Name", "", 0), "");
}

TEST(ProfileFile, IntegersStopAtTheFirstNonDigit) {
  ProfileFile p = ProfileFile::FromText(kIni);
  struct Case {
    const char* key;
    int expected;
  } cases[] = {{"Width", 128}, {"Negative", -5}, {"Unit", 12},   {"Text", 0},
               {"Empty", -1},  {"Bare", -1},     {"Missing", -1}};
  for (const Case& c : cases) EXPECT_EQ(p.GetInt("Model", c.key, -1), c.expected) << c.key;
}

TEST(ProfileFile, OpenReportsUnreadableFiles) {
  EXPECT_FALSE(ProfileFile::Open("/nonexistent/zef/PlayerInfos.ini").has_value());
}

}  // namespace
}  // namespace zef
