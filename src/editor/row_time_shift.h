// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "editor/editor_row.h"

namespace zef {

// The sync move in the editor: the time of every row whose time cell is not
// empty moves by `delta_cs` hundredths (negative: earlier) and is written
// back as "%.2d:%.2d:%.2d". A time is read as the editor reads it (a text
// that is no time counts as 00:00:00); a move before the start stops at
// 00:00:00 and one past the last time a tag holds at 99:59:99.
void ShiftRowTimes(std::vector<EditorRow>& rows, int32_t delta_cs);

}  // namespace zef
