// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory_settings_store.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(MemorySettingsStore, KeepsEachKindApartAndIgnoresCase) {
  MemorySettingsStore s;
  EXPECT_EQ(s.ReadInt("InitSetting", 7), 7);
  EXPECT_EQ(s.ReadString("WorkPath", "C:\\"), "C:\\");
  EXPECT_FALSE(s.ReadBinary("WndPos").has_value());

  s.WriteInt("InitSetting", 1);
  s.WriteString("CurPlayerName", "MODEL2");
  const uint8_t rect[] = {1, 0, 0, 0, 2, 0, 0, 0};
  s.WriteBinary("WndPosRestore", rect);

  EXPECT_EQ(s.ReadInt("initsetting", 0), 1);
  EXPECT_EQ(s.ReadString("CURPLAYERNAME", ""), "MODEL2");
  EXPECT_EQ(s.ReadBinary("WndPosRestore")->size(), 8u);
  // A value read as another kind than it was written gives the default.
  EXPECT_EQ(s.ReadInt("CurPlayerName", -3), -3);
  EXPECT_EQ(s.ReadString("InitSetting", "none"), "none");
  EXPECT_FALSE(s.ReadBinary("InitSetting").has_value());
}

}  // namespace
}  // namespace zef
