// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "editor/sync_editor.h"
#include "editor/sync_editor_view.h"
#include "editor/sync_rows.h"
#include "platform/qt/shell_panel.h"

class QDialog;
class QLabel;

namespace zef {

class EditorPlayback;
class LyricsGrid;
class MessageSink;
class SettingsStore;

// The sync editor in the main window: a line naming the file and the keys
// above the lyrics grid, and the editor's rules behind them. The button
// bar's commands, the key filter's keys and the main window's enter and
// leave commands arrive here; the dialogs it needs (Input Lyrics, Advanced,
// the open-file dialog for Import) open over it.
//
// When the main window closes (0x4CE), an editor with a file goes through
// its close (the question about unsaved lyrics) before it answers.
class SyncEditorPanel : public ShellPanel, private SyncEditorView {
  Q_OBJECT

 public:
  // `player`, `messages` and `settings` must outlive the panel.
  SyncEditorPanel(EditorPlayback& player, MessageSink& messages, SettingsStore& settings,
                  QWidget* parent = nullptr);
  ~SyncEditorPanel() override;

  // Clears the rows and loads `path` (UTF-8 file system name); false when
  // the editor refuses the file.
  bool Open(const std::string& path);
  // The editor's close: the question about unsaved lyrics, the upload.
  void Close();
  // A bar command (2000 .. 2006 but 2005, which the main window handles).
  void RunBarCommand(int id);
  // The key filter: true when the key goes no further.
  bool OnKey(SyncKeyCode key, bool shift, bool ctrl);
  bool EditingCell() const;

  SyncEditor& Editor() { return editor_; }
  SyncRows& Rows() { return rows_; }
  LyricsGrid* Grid() const { return grid_; }
  QString FileLine() const;

  // How dialogs run (QDialog::exec when not set) and which file Import
  // takes (the open-file dialog when not set): for tests.
  void SetDialogRunner(std::function<int(QDialog&)> run) { run_dialog_ = std::move(run); }
  void SetImportChooser(std::function<std::optional<std::string>()> choose) {
    choose_import_ = std::move(choose);
  }

 protected:
  void OnShutdownRequest() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // SyncEditorView
  std::vector<int> SelectedTimeRows() override;
  void ShowRow(int row) override;
  bool AskTypedLines(std::vector<std::string>& lines) override;
  std::optional<std::string> ChooseImportFile() override;
  bool EditSettings(SyncEditorSettings& values) override;
  void SetBusy(bool busy) override;

  int Exec(QDialog& dialog);
  void ShowFileLine();

  SyncRows rows_;
  SyncEditor editor_;
  MessageSink& messages_;
  LyricsGrid* grid_ = nullptr;
  QLabel* file_line_ = nullptr;
  QLabel* key_line_ = nullptr;
  std::function<int(QDialog&)> run_dialog_;
  std::function<std::optional<std::string>()> choose_import_;
};

}  // namespace zef
