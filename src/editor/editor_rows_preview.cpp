// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_rows_preview.h"

#include "editor/row_export.h"
#include "editor/row_time_shift.h"
#include "lyrics/model_catalogue.h"

namespace zef {

// rows_ is called at each export, so the text follows the grid as it is now, with the current
// model's parameters.
std::string EditorRowsPreview::ExportText() { return zef::ExportText(rows_(), CurrentModelParams()); }

void EditorRowsPreview::ShiftTimes(int32_t delta_cs) {
  // The shift works on the editor's own rows through the reference rows_ returns.
  ShiftRowTimes(rows_(), delta_cs);
  // moved_ is optional and is called only after every time has moved.
  if (moved_) moved_();
}

}  // namespace zef
