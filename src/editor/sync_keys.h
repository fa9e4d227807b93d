// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zef {

// The keys the sync editor listens to while it is shown and no cell is
// being edited, as the key filter of the main window hands them over.
enum class SyncKeyCode {
  kX,         // play
  kC,         // pause
  kV,         // stop
  kSpace,     // Set Time
  kPadPlus,   // Increase Time
  kPadMinus,  // Decrease Time
  kMinus,     // the main keyboard's minus: Decrease Time too
  kEquals,    // the main keyboard's equals (plus with Shift): Increase Time
  kLeft,      // with Ctrl: jump back by the play offset
  kRight,     // with Ctrl: jump forward
  kOther,
};

enum class SyncAction {
  kNone,
  kPlay,
  kPause,
  kStop,
  kSetTime,
  kIncreaseTime,
  kDecreaseTime,
  kJumpBack,
  kJumpForward
};

struct SyncKeyDecision {
  SyncAction action = SyncAction::kNone;
  // The key goes no further (the focused widget does not see it).
  bool consumed = false;

  friend bool operator==(const SyncKeyDecision&, const SyncKeyDecision&) = default;
};

// What a key press does in the sync editor:
// 1. With Shift: Shift and the main equals key run Increase Time and the key
//    still reaches the focused widget; any other Shift combination nothing.
// 2. With Ctrl: Left and Right run the jumps and are consumed; any other
//    Ctrl combination nothing (Ctrl+C still copies).
// 3. Otherwise X, C, V, space and the numeric pad's plus and minus run
//    their function and are consumed; the main minus key runs Decrease Time
//    and goes on to the focused widget.
SyncKeyDecision DecideSyncKey(SyncKeyCode key, bool shift, bool ctrl);

}  // namespace zef
