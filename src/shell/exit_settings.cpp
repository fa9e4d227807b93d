// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/exit_settings.h"

#include "shell/shell_settings.h"

namespace zef {

void SaveExitSettings(SettingsStore& settings, const ModelCatalogue& catalogue, WindowSizing& sizing,
                      const WindowExitState& state) {
  // With an empty catalogue both model settings are skipped and Current() is never called.
  const bool have_model = catalogue.Count() > 0;
  if (have_model) settings.WriteString("CurPlayerName", catalogue.Current().name);
  settings.WriteString(setting::kWorkPath, state.work_path);
  if (have_model) settings.WriteInt("nPlayer", catalogue.CurrentIndex());
  settings.WriteInt(setting::kTreeWidth, state.tree_width);
  // A minimised window writes no geometry, so the stored rectangles and full-screen flag keep
  // their earlier values.
  if (state.minimised) return;
  // In full screen the window's rectangle is not its restore size, so the earlier restore
  // rectangle is kept.
  if (!sizing.FullScreen()) {
    sizing.SetRestoreRect(state.window);
    const std::array<uint8_t, 16> restore = EncodeRestoreRect(state.window);
    settings.WriteBinary(setting::kWndPosRestore, restore);
  }
  // The placement is written in and out of full screen, always from the sizing's restore
  // rectangle.
  const std::array<uint8_t, 44> placement = EncodeWindowPlacement(sizing.RestoreRect());
  settings.WriteBinary(setting::kWndPos, placement);
  settings.WriteInt(setting::kFullScreen, sizing.FullScreen() ? 1 : 0);
}

}  // namespace zef
