// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_keys.h"

namespace zef {

SyncKeyDecision DecideSyncKey(SyncKeyCode key, bool shift, bool ctrl) {
  // Shift is checked before Ctrl, so Ctrl+Shift with equals still runs Increase Time, while
  // Ctrl+Shift+Left does nothing.
  if (shift) {
    if (key == SyncKeyCode::kEquals) return {SyncAction::kIncreaseTime, false};
    return {};
  }
  if (ctrl) {
    if (key == SyncKeyCode::kLeft) return {SyncAction::kJumpBack, true};
    if (key == SyncKeyCode::kRight) return {SyncAction::kJumpForward, true};
    return {};
  }
  // Unmodified Left, Right, equals and kOther reach default and do nothing; Shift with minus never
  // gets here and also does nothing.
  switch (key) {
    case SyncKeyCode::kX:
      return {SyncAction::kPlay, true};
    case SyncKeyCode::kC:
      return {SyncAction::kPause, true};
    case SyncKeyCode::kV:
      return {SyncAction::kStop, true};
    case SyncKeyCode::kSpace:
      return {SyncAction::kSetTime, true};
    case SyncKeyCode::kPadPlus:
      return {SyncAction::kIncreaseTime, true};
    case SyncKeyCode::kPadMinus:
      return {SyncAction::kDecreaseTime, true};
    case SyncKeyCode::kMinus:
      return {SyncAction::kDecreaseTime, false};
    default:
      return {};
  }
}

}  // namespace zef
