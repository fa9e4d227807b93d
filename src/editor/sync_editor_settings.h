// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settings_store.h"

namespace zef {

// The sync editor's settings values.
namespace setting {
inline constexpr const char* kEditorTimeStep = "SyncDigitSecond";
inline constexpr const char* kEditorPlayOffset = "PlayOffset";
inline constexpr const char* kEditorTapDelay = "SyncTapDelay";
}  // namespace setting

// What the Advanced dialog sets.
struct SyncEditorSettings {
  // Step of Increase and Decrease Time and of the time cell's arrows, in
  // hundredths of a second.
  int time_step = 20;
  // Seconds jumped by Ctrl+Left and Ctrl+Right.
  int play_offset = 3;
  // Milliseconds Set Time takes off the playing position: how late the
  // user's key presses come after the start of a line they hear.
  int tap_delay_ms = 0;

  static constexpr int kMaxTimeStep = 6000;
  static constexpr int kMaxPlayOffset = 600;
  static constexpr int kMaxTapDelay = 1000;

  friend bool operator==(const SyncEditorSettings&, const SyncEditorSettings&) = default;
};

// Reads the three values (defaults 20, 3 and 0). A stored step or offset
// below 1 or above its maximum, which would make the keys do nothing or run
// backwards, reads as the default; a tap delay is held to 0 .. 1000.
SyncEditorSettings ReadSyncEditorSettings(const SettingsStore& settings);
// Writes the three values, each held to its range first.
void WriteSyncEditorSettings(SettingsStore& settings, const SyncEditorSettings& values);

}  // namespace zef
