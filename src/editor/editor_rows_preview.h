// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/editor_row.h"
#include "player/preview_editor.h"

namespace zef {

// The sync editor's rows as the preview takes them in editor mode: their
// synced lyrics text for the current model, exactly as marking from the
// editor would take it, and the sync move of their times.
class EditorRowsPreview : public PreviewEditor {
 public:
  // `rows` gives the editor's rows at each call; `moved`, when given, is
  // told after the times moved (the grid shows them again, the editor
  // counts the change as unsaved).
  explicit EditorRowsPreview(std::function<std::vector<EditorRow>&()> rows, std::function<void()> moved = {})
      : rows_(std::move(rows)), moved_(std::move(moved)) {}

  std::string ExportText() override;
  void ShiftTimes(int32_t delta_cs) override;

 private:
  std::function<std::vector<EditorRow>&()> rows_;
  std::function<void()> moved_;
};

}  // namespace zef
