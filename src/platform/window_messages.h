// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zef {

// The private messages that the windows of the manager send each other. The
// numbers are fixed; all lie above QEvent::User, so the user interface posts
// them as event types of the same number.
enum class WindowMessage : int {
  kSelectionChanged = 0x4C9,   // music list -> main window, with the list's control id
  kButtonClicked = 0x4CC,      // skinned button -> parent, with the button's id
  kShutdownRequest = 0x4CE,    // main window -> each panel
  kShutdownReply = 0x4CF,      // each panel -> main window
  kTreeSelection = 0x4D2,      // with the tree's control id
  kSaveAndDestroy = 0x600,     // save the settings and close the main window
  kBrowserReady = 0x601,       // start-up worker -> main window
  kRelistTreeItem = 0x603,     // list the current tree item again
  kRebuildTree = 0x604,        // rebuild the tree with the work path
  kHideMediaPanel = 0x6BC,     // media panel -> main window
  kShowMediaPanel = 0x6BD,     // media panel -> main window
};

}  // namespace zef
