// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_editor_preview.h"

#include "editor/sync_editor.h"

namespace zef {

// Each call reads the editor at the moment of the call, so the preview sees the current rows and
// the facts of the file last loaded.
std::string SyncEditorPreview::ExportText() { return editor_.ExportText(); }

SongFacts SyncEditorPreview::Song() { return editor_.Song(); }

void SyncEditorPreview::ShiftTimes(int tenths, bool later) { editor_.ShiftTimes(tenths, later); }

}  // namespace zef
