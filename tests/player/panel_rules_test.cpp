// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/panel_rules.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

// The expected volumes fit 1000 times the base-10 log of slider/10000, truncated toward zero: 5000
// gives log10(0.5) ≈ -0.301, so -301; 1000 and 100 should give exactly -1000 and -2000, but the
// computed value lands just above, so truncation yields -999 and -1999; slider 1 yields -3999 for
// the same reason.
TEST(PanelRules, VolumeFollowsTheSlidersLogarithm) {
  struct Case {
    int slider;
    int volume;
  } cases[] = {
      {10000, 0}, {5000, -301}, {1000, -999}, {100, -1999},  // just above -1000 and -2000: toward zero
      {1, -3999}, {0, -10000}, {-5, -10000}, {12000, 0},  // held to the range
  };
  for (const Case& c : cases) EXPECT_EQ(VolumeFromSlider(c.slider), c.volume) << c.slider;
}

// Only the control states -1 to 2 have their own panel state; every other number falls to kOther,
// and only playing and paused count as active.
TEST(PanelRules, PanelStateComesFromTheControlsState) {
  EXPECT_EQ(PanelStateFromControl(-1), PanelState::kNothingLoaded);
  EXPECT_EQ(PanelStateFromControl(0), PanelState::kStopped);
  EXPECT_EQ(PanelStateFromControl(1), PanelState::kPaused);
  EXPECT_EQ(PanelStateFromControl(2), PanelState::kPlaying);
  EXPECT_EQ(PanelStateFromControl(3), PanelState::kOther);
  EXPECT_EQ(PanelStateFromControl(6), PanelState::kOther);
  EXPECT_TRUE(IsActiveState(PanelState::kPlaying));
  EXPECT_TRUE(IsActiveState(PanelState::kPaused));
  EXPECT_FALSE(IsActiveState(PanelState::kOther));
  EXPECT_FALSE(IsActiveState(PanelState::kStopped));
}

// Seconds become whole centiseconds by truncation, not rounding: 3723.459 s gives 372345, split as
// 1 h (360000) + 2 min (12000) + 3 s (300) + 45; 0.999 s gives 99, not 100.
TEST(PanelRules, PositionSplitsWholeCentiseconds) {
  PanelPosition p = PanelPosition::FromSeconds(3723.459);
  EXPECT_EQ(p.centiseconds, 372345);
  EXPECT_EQ(p.hours, 1);
  EXPECT_EQ(p.minutes, 2);
  EXPECT_EQ(p.seconds, 3);
  EXPECT_EQ(p.hundredths, 45);
  EXPECT_EQ(PanelPosition::FromSeconds(0.999).centiseconds, 99);
}

// The position is in seconds and the duration in centiseconds; both drop their fractions (75.99 s
// shows 01:15, 20099 cs shows 03:20), negatives show as zero, and minutes are not held to two
// digits (6000 s is 100:00).
TEST(PanelRules, TimeTextShowsWholeSecondsAndNoNegatives) {
  EXPECT_EQ(TimeText(0, 20000), "00:00/03:20");
  EXPECT_EQ(TimeText(75.99, 20099), "01:15/03:20");
  EXPECT_EQ(TimeText(-3, -100), "00:00/00:00");
  EXPECT_EQ(TimeText(6000, 0), "100:00/00:00");
}

// The listed text is kept only when it is 0 to 2 whole seconds below the measured duration; 20300
// cs is 3 s above 03:20 and is rewritten as 03:23, while a VBR file always gets the "VBR, "
// prefix.
TEST(PanelRules, ListedTimeStaysWithinTwoSecondsBelowTheDuration) {
  struct Case {
    const char* listed;
    int32_t duration_cs;
    bool vbr;
    const char* corrected;  // nullptr: the listed time stays
  } cases[] = {
      {"03:20", 20000, false, nullptr},
      {"03:20", 20100, false, nullptr},  // 1 s shorter
      {"03:20", 20200, false, nullptr},  // 2 s shorter
      {"03:20", 20300, false, "03:23"},
      {"03:20", 19900, false, "03:19"},  // longer than measured
      {"03:20", 20050, false, "03:20"},  // not whole seconds apart: rewritten, to the same text
      {"", 1541, false, "00:15"},
      {"03:20", 20000, true, "VBR, 03:20"},
  };
  for (const Case& c : cases) {
    auto got = CorrectedListTime(c.listed, c.duration_cs, c.vbr);
    if (c.corrected == nullptr) {
      EXPECT_FALSE(got) << c.listed << " " << c.duration_cs;
    } else {
      // A kept time shows as "(kept)", so a failing case prints that instead of an empty optional.
      EXPECT_EQ(got.value_or("(kept)"), c.corrected) << c.listed << " " << c.duration_cs;
    }
  }
}

}  // namespace
}  // namespace zef
