// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_time.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(EditorTime, ReadsOnlyTheEditorForm) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"00:00:00", 0},
      {"00:12:34", 1234},
      {"01:23:45", 8345},
      {"59:59:99", 359999},
      {"99:59:99", 599999},
      {"00:60:00", std::nullopt},  // seconds past 59
      {"00:12.34", std::nullopt},  // the LRC separator
      {"0:12:34", std::nullopt},   // one-digit minutes
      {"00:12:345", std::nullopt},
      {"00:12:3", std::nullopt},
      {" 0:12:34", std::nullopt},
      {"-1:00:00", std::nullopt},
      {"aa:bb:cc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseEditorTime(c.text), c.value) << c.text;
    EXPECT_EQ(ReadEditorTime(c.text), c.value.value_or(0)) << c.text;
  }
}

TEST(EditorTime, FormatsMinutesSecondsHundredths) {
  EXPECT_EQ(FormatEditorTime(0), "00:00:00");
  EXPECT_EQ(FormatEditorTime(8345), "01:23:45");
  EXPECT_EQ(FormatEditorTime(599999), "99:59:99");
  // 100 minutes no longer fit the form, and then do not read back.
  EXPECT_EQ(FormatEditorTime(600000), "100:00:00");
  EXPECT_FALSE(ParseEditorTime(FormatEditorTime(600000)));
  EXPECT_EQ(FormatEditorTime(-5), "00:00:00");
  for (int32_t t : {0, 1, 99, 100, 5999, 6000, 123456, 599999})
    EXPECT_EQ(ReadEditorTime(FormatEditorTime(t)), t);
}

}  // namespace
}  // namespace zef
