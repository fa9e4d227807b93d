// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/sync_move_value.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(SyncMoveValue, OneDecimalFromATenthTo99Point9) {
  struct Case {
    const char* text;
    std::optional<int> tenths;
  } cases[] = {
      {"0.1", 1},
      {"1.5", 15},
      {"2", 20},
      {".5", 5},
      {"99.9", 999},
      {"1.50", 15},
      {"0.05", std::nullopt},
      {"0", std::nullopt},
      {"0.0", std::nullopt},
      {"100", std::nullopt},
      {"99.95", std::nullopt},
      {"0x10", std::nullopt},
      {"1e1", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"3.", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSyncMoveValue(c.text), c.tenths) << c.text;
}

}  // namespace
}  // namespace zef
