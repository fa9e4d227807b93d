// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/row_time_shift.h"

#include <algorithm>

#include "editor/editor_time.h"

namespace zef {

namespace {

// 99:59:99, the last time a tag holds.
constexpr int64_t kLastTime = 599999;

}  // namespace

void ShiftRowTimes(std::vector<EditorRow>& rows, int32_t delta_cs) {
  for (EditorRow& row : rows) {
    if (row.time.empty()) continue;
    const int64_t moved = std::clamp<int64_t>(int64_t{ReadEditorTime(row.time)} + delta_cs, 0, kLastTime);
    row.time = FormatEditorTime(static_cast<int32_t>(moved));
  }
}

}  // namespace zef
