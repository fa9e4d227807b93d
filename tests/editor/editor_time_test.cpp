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

TEST(EditorTime, StepsStopAtTheirBounds) {
  EXPECT_EQ(StepTimeDown(505, 10, 0), 495);
  EXPECT_EQ(StepTimeDown(5, 20, 0), 0);  // 00:00:00 is the floor
  EXPECT_EQ(StepTimeDown(505, 10, 499), 499);
  EXPECT_EQ(StepTimeDown(505, 6, 499), 499);  // landing on the bound is the bound
  EXPECT_EQ(StepTimeUp(5980, 50, kEditorTimeMax), 6030);
  EXPECT_EQ(StepTimeUp(kEditorTimeMax - 10, 50, kEditorTimeMax), kEditorTimeMax);
  EXPECT_EQ(StepTimeUp(kEditorTimeMax, 20, kEditorTimeMax), kEditorTimeMax);
  EXPECT_EQ(FormatEditorTime(StepTimeUp(kEditorTimeMax, 20, kEditorTimeMax)), "99:59:99");
}

TEST(EditorTime, SetTimeTakesTheTapDelayOffThePosition) {
  struct Case {
    double seconds;
    int delay_ms;
    std::optional<int32_t> time;
  } cases[] = {
      // Without a delay: the media panel's reading, whole hundredths.
      {0.0, 0, 0},
      {5.109, 0, 510},
      {12.3456, 0, 1234},
      {3660.0, 0, 366000},  // 61 minutes
      {5999.995, 0, kEditorTimeMax},
      {6000.0, 0, std::nullopt},  // past 99:59:99
      {-0.5, 0, 0},
      // With one: the position to the millisecond, less the delay.
      {5.1095, 120, 498},
      {5.1095, 1000, 410},
      {0.08, 120, 0},  // never below 00:00:00
      {6000.9995, 1000, kEditorTimeMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetTimeValue(c.seconds, c.delay_ms), c.time) << c.seconds << " s, " << c.delay_ms << " ms";
  }
}

}  // namespace
}  // namespace zef
