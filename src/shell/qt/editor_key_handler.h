// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

#include "shell/sync_key_table.h"

namespace zef {

// The sync editor's side of the main window's key filter. While the editor
// is shown, key presses of the sync key table reach it before any child
// widget sees them, unless one of its cells is being edited in place.
class EditorKeyHandler {
 public:
  virtual ~EditorKeyHandler() = default;
  virtual bool EditingCell() const = 0;
  // True when the key was used and must go no further.
  virtual bool HandleSyncKey(SyncKey key, Qt::KeyboardModifiers modifiers) = 0;
};

}  // namespace zef
