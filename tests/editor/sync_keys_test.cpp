// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_keys.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(SyncKeys, WhatEachKeyDoesAndWhetherItGoesFurther) {
  using K = SyncKeyCode;
  using A = SyncAction;
  struct Case {
    K key;
    bool shift;
    bool ctrl;
    SyncKeyDecision decision;
  } cases[] = {
      {K::kX, false, false, {A::kPlay, true}},
      {K::kC, false, false, {A::kPause, true}},
      {K::kV, false, false, {A::kStop, true}},
      {K::kSpace, false, false, {A::kSetTime, true}},
      {K::kPadPlus, false, false, {A::kIncreaseTime, true}},
      {K::kPadMinus, false, false, {A::kDecreaseTime, true}},
      {K::kMinus, false, false, {A::kDecreaseTime, false}},  // still typed where the focus is
      {K::kEquals, false, false, {}},
      {K::kEquals, true, false, {A::kIncreaseTime, false}},
      {K::kX, true, false, {}},  // other Shift combinations: nothing
      {K::kSpace, true, false, {}},
      {K::kLeft, false, true, {A::kJumpBack, true}},
      {K::kRight, false, true, {A::kJumpForward, true}},
      {K::kC, false, true, {}},  // Ctrl+C copies in the grid
      {K::kV, false, true, {}},
      {K::kLeft, false, false, {}},  // the arrows alone move in the grid
      {K::kOther, false, false, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideSyncKey(c.key, c.shift, c.ctrl), c.decision)
        << static_cast<int>(c.key) << " shift " << c.shift << " ctrl " << c.ctrl;
  }
}

}  // namespace
}  // namespace zef
