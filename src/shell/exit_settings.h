// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "lyrics/model_catalogue.h"
#include "platform/settings_store.h"
#include "shell/window_geometry.h"

namespace zef {

// What the main window knows when it goes away.
struct WindowExitState {
  std::string work_path;  // the folder last listed
  int tree_width = kInitialTreeWidth;
  bool minimised = false;
  Rect window;  // the window's rectangle on the screen
};

// The settings the main window writes when it goes away, in this order:
// CurPlayerName (the current model's name), WorkPath, nPlayer (the current
// model's index), TreeWith. Unless minimised: outside full screen the
// window rectangle becomes the restore rectangle and is written to
// WndPosRestore (so the next start opens the window where it was), WndPos
// gets the window placement, and FullScreen is written (1 or 0).
void SaveExitSettings(SettingsStore& settings, const ModelCatalogue& catalogue, WindowSizing& sizing,
                      const WindowExitState& state);

}  // namespace zef
