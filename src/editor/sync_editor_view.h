// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/sync_editor_settings.h"

namespace zef {

// What the sync editor asks of the window that shows it.
class SyncEditorView {
 public:
  virtual ~SyncEditorView() = default;
  // The rows whose time cell is selected.
  virtual std::vector<int> SelectedTimeRows() = 0;
  // Scrolls so that `row` is shown and is not among the last three rows in
  // view.
  virtual void ShowRow(int row) = 0;
  // The Input Lyrics dialog: true on Ok, with the typed lines.
  virtual bool AskTypedLines(std::vector<std::string>& lines) = 0;
  // The file to import (file system name), or nullopt when none is chosen.
  virtual std::optional<std::string> ChooseImportFile() = 0;
  // The Advanced dialog over `values`: true on OK, with the new values.
  virtual bool EditSettings(SyncEditorSettings& values) = 0;
  // Work that may take a moment (marking, sending) starts or ends.
  virtual void SetBusy(bool /*busy*/) {}
};

}  // namespace zef
