// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "player/preview_editor.h"

namespace zef {

class SyncEditor;

// The sync editor as the preview takes it in editor mode: the synced lyrics
// text of its rows, exactly as marking from the editor takes it, and the
// sync move of its times.
class SyncEditorPreview : public PreviewEditor {
 public:
  // `editor` must outlive this.
  explicit SyncEditorPreview(SyncEditor& editor) : editor_(editor) {}

  std::string ExportText() override;
  void ShiftTimes(int tenths, bool later) override;
  SongFacts Song() override;

 private:
  SyncEditor& editor_;
};

}  // namespace zef
