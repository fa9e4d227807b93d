// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marking/qt/batch_progress_dialog.h"
#include "marking/search_list_filter.h"
#include "platform/message_sink.h"
#include "shell/command_rules.h"

class QDialog;
class QWidget;

namespace zef {

class MainWindow;
class SearchDialog;

// What the lyrics commands need of the music list.
class LyricsCommandList {
 public:
  virtual ~LyricsCommandList() = default;
  // Every row in list order: its name as shown, its "Marking" column, and
  // whether it is selected.
  virtual std::vector<ListRow> Rows() const = 0;
  // The listed folder, ending with "/".
  virtual std::string Folder() const = 0;
  // The summary of the selected row when exactly one is selected.
  virtual std::optional<FileFacts> SingleSelectionFacts() const = 0;
  // The selected rows as the lyrics search sees them (full path, time
  // column, "Marking" column), in list order.
  virtual std::vector<ListedFile> SelectedFiles() const = 0;
  // Reads one file's row again after its lyrics changed.
  virtual void RefreshPath(const std::string& path) = 0;
};

// The main window's lyrics commands: ZEF marking (button 3000, menu 32775),
// lyrics search (button 3001, list menu 32804; menu 32776 for the one
// selected row) and lyrics deletion (button 3002, menus 32777 and 32771).
// Each checks the list's selection, says why it cannot run, or fills the
// batch list and opens the batch progress dialog or the search dialog.
class LyricsCommands : public QObject {
  Q_OBJECT

 public:
  // The dialogs' services and waits; `messages` must be given (the
  // commands' own messages go there too). Without `pacing`, the variable
  // ZEF_BATCH_PACE_MS (milliseconds before every file, for tests that
  // drive the whole program) or else the modes' own waits.
  struct Setup : BatchProgressDialog::Setup {
    std::function<void()> stop_playback;
    // Runs a dialog modally (QDialog::exec when not given).
    std::function<int(QDialog&)> run_dialog;
  };

  LyricsCommands(QWidget* window, LyricsCommandList& list, Setup setup);

  // Hands the commands to the main window and declares the two features.
  void Install(MainWindow& window);

  void ZefMarking();
  void DeleteLyrics();
  // The selection's search (button 3001, list menu); `single_only` for the
  // menu bar's "Search...", which works on one selected row only.
  void SearchLyrics(bool single_only = false);
  // A double click or Enter on one music file's row: the search of that
  // file, with the single-file checks. Nothing when it is not selected.
  void SearchFile(const std::string& path);

  // The batch list of the last command (full paths), kept until the next.
  const std::vector<std::string>& BatchList() const { return batch_; }

 signals:
  // A dialog is about to run (for observers such as the journeys' probe).
  void batchDialogOpened(BatchProgressDialog* dialog);
  void searchDialogOpened(SearchDialog* dialog);

 private:
  ModelFacts CurrentModelFacts() const;
  void RunBatch(BatchRunner::Mode mode);
  void SearchOne(const ListedFile& file);
  void OpenSearch(std::vector<std::string> paths, bool list_mode);
  int Exec(QDialog& dialog);

  QPointer<QWidget> window_;
  LyricsCommandList& list_;
  Setup setup_;
  std::vector<std::string> batch_;
};

}  // namespace zef
