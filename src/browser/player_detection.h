// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// True when the volume at `root` belongs to a portable player: its root holds
// "system/FW_QK500.mi4", "system/FW_QK320.mi4" or "system/FW_QK510.mi4",
// tried in that order, and the file opens for reading. Players format their
// volumes without regard to case, so the folder and file names are matched
// without regard to case too when the exact names are not there.
bool IsPlayerVolume(const std::string& root);

}  // namespace zef
