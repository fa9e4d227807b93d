// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_editor_settings.h"

#include <algorithm>

namespace zef {

namespace {

// An out-of-range value gives the fallback, not the nearest bound: a stored step of 0 or 7000
// reads as 20.
int InRangeOr(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

}  // namespace

SyncEditorSettings ReadSyncEditorSettings(const SettingsStore& settings) {
  const SyncEditorSettings defaults;
  SyncEditorSettings out;
  out.time_step = InRangeOr(settings.ReadInt(setting::kEditorTimeStep, defaults.time_step), 1,
                            SyncEditorSettings::kMaxTimeStep, defaults.time_step);
  out.play_offset = InRangeOr(settings.ReadInt(setting::kEditorPlayOffset, defaults.play_offset), 1,
                              SyncEditorSettings::kMaxPlayOffset, defaults.play_offset);
  // The tap delay is clamped instead: 1500 reads as 1000 and -5 as 0.
  out.tap_delay_ms = std::clamp(settings.ReadInt(setting::kEditorTapDelay, defaults.tap_delay_ms), 0,
                                SyncEditorSettings::kMaxTapDelay);
  return out;
}

void WriteSyncEditorSettings(SettingsStore& settings, const SyncEditorSettings& values) {
  // Clamped on write as well, so every stored value reads back unchanged.
  settings.WriteInt(setting::kEditorTimeStep,
                    std::clamp(values.time_step, 1, SyncEditorSettings::kMaxTimeStep));
  settings.WriteInt(setting::kEditorPlayOffset,
                    std::clamp(values.play_offset, 1, SyncEditorSettings::kMaxPlayOffset));
  settings.WriteInt(setting::kEditorTapDelay,
                    std::clamp(values.tap_delay_ms, 0, SyncEditorSettings::kMaxTapDelay));
}

}  // namespace zef
