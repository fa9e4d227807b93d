// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace zef {

// The sync editor's keys as virtual-key codes, in the order start-up fills
// its table: play 'X', pause 'C', stop 'V', set time (space), raise time
// (numeric-pad plus), lower time (numeric-pad minus), and with Ctrl the
// left and right arrows for the jumps by the play offset. The main
// window's key filter hands them to the sync editor while it is shown.
enum class SyncKey { kPlay, kPause, kStop, kSetTime, kRaiseTime, kLowerTime, kJumpBack, kJumpForward };

inline constexpr std::array<int, 8> kSyncEditorKeys = {0x58, 0x43, 0x56, 0x20, 0x6B, 0x6D, 0x25, 0x27};

}  // namespace zef
