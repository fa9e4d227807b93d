// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/lyrics_commands.h"

#include <algorithm>
#include <cstdlib>

#include "lyrics/model_catalogue.h"
#include "marking/qt/search_dialog.h"
#include "shell/command_availability.h"
#include "shell/qt/main_window.h"

namespace zef {

LyricsCommands::LyricsCommands(QWidget* window, LyricsCommandList& list, Setup setup)
    : QObject(window), window_(window), list_(list), setup_(std::move(setup)) {
  // The variable applies only when Setup brought no pacing of its own. An unset or empty variable
  // leaves the modes' own waits.
  const char* pace = std::getenv("ZEF_BATCH_PACE_MS");
  if (!setup_.pacing && pace != nullptr && *pace != '\0') {
    // atoi gives 0 for text that is not a number, and negative values are clamped to 0. For
    // example, "-5" gives 0 ms and "250" gives 250 ms. The same wait fills both of Pacing's first
    // two fields.
    const std::chrono::milliseconds wait(std::max(0, std::atoi(pace)));
    setup_.pacing = BatchRunner::Pacing{wait, wait, {}};
  }
}

void LyricsCommands::Install(MainWindow& window) {
  // Several ids share one handler, so the button and the menu items run the same command.
  for (int id : {3000, 32775}) window.SetCommand(id, [this] { ZefMarking(); });
  for (int id : {3002, 32777, 32771}) window.SetCommand(id, [this] { DeleteLyrics(); });
  for (int id : {3001, 32804}) window.SetCommand(id, [this] { SearchLyrics(); });
  window.SetCommand(32776, [this] { SearchLyrics(true); });
  window.ProvideFeature(Feature::kBatchDialogs);
  window.ProvideFeature(Feature::kSearchDialog);
}

ModelFacts LyricsCommands::CurrentModelFacts() const {
  const CurrentModel& model = CurrentModelParams();
  return {model.name, ModelLabel(model.name), model.vbr, model.wm_drm};
}

int LyricsCommands::Exec(QDialog& dialog) {
  // Tests can replace the modal run through run_dialog. Either way the call blocks until the
  // dialog returns.
  return setup_.run_dialog ? setup_.run_dialog(dialog) : dialog.exec();
}

void LyricsCommands::ZefMarking() {
  // batch_ is cleared on entry and again on exit, so BatchList is filled only while the dialog
  // below runs.
  batch_.clear();
  const CommandDecision decision =
      DecideZefMarking(list_.Rows(), list_.SingleSelectionFacts(), CurrentModelFacts());
  switch (decision.action) {
    case CommandDecision::Action::kOpenBatch:
      // Each entry's second member is a name inside the listed folder. Folder ends with "/", so
      // "/music/" + "a.mp3" gives the full path.
      for (const auto& entry : decision.batch) batch_.push_back(list_.Folder() + entry.second);
      RunBatch(BatchRunner::Mode::kMark);
      break;
    case CommandDecision::Action::kMessage:
    // Both cases only show the decision's message with its kind.
    case CommandDecision::Action::kAsk:
      setup_.messages->Show(decision.message, decision.kind);
      break;
    case CommandDecision::Action::kNothing:
      break;
  }
  batch_.clear();
}

void LyricsCommands::DeleteLyrics() {
  // Playback stops first, even when the decision ends in a message or in nothing.
  if (setup_.stop_playback) setup_.stop_playback();
  batch_.clear();
  const CommandDecision decision = DecideDeleteLyrics(list_.Rows());
  if (decision.action == CommandDecision::Action::kAsk) {
    // Only a Yes answer fills the batch and starts the delete run. Any other answer leaves the
    // files untouched.
    if (setup_.messages->Show(decision.message, MessageKind::Question) == MessageAnswer::Yes) {
      for (const auto& entry : decision.batch) batch_.push_back(list_.Folder() + entry.second);
      RunBatch(BatchRunner::Mode::kDelete);
    }
  } else if (decision.action == CommandDecision::Action::kMessage) {
    setup_.messages->Show(decision.message, decision.kind);
  }
  batch_.clear();
}

void LyricsCommands::SearchLyrics(bool single_only) {
  batch_.clear();
  const std::vector<ListedFile> selected = list_.SelectedFiles();
  if (selected.empty()) return;
  const bool vbr = CurrentSupportsVbr();
  const bool wm_drm = CurrentSupportsWmDrm();
  // A single selected row always goes through the single-file checks. single_only only stops the
  // search of several rows.
  if (selected.size() == 1) {
    SearchOne(selected[0]);
    return;
  }
  if (single_only) return;
  const SearchListFilter filter = FilterSearchList(selected, vbr, wm_drm);
  // The filter's message is shown, but it does not stop the search of the rows the filter
  // accepted.
  if (!filter.message.empty()) setup_.messages->Show(filter.message, MessageKind::Information);
  if (setup_.stop_playback) setup_.stop_playback();
  std::vector<std::string> paths;
  for (const ListedFile& f : filter.accepted) paths.push_back(f.path);
  // When the filter accepted no row, no dialog opens.
  if (!paths.empty()) OpenSearch(std::move(paths), true);
}

void LyricsCommands::SearchFile(const std::string& path) {
  batch_.clear();
  for (const ListedFile& file : list_.SelectedFiles()) {
    // Only a path among the selected rows is searched. An unselected path does nothing.
    if (file.path == path) return SearchOne(file);
  }
}

void LyricsCommands::SearchOne(const ListedFile& file) {
  // A folder row is not searched.
  if (file.marking_text.empty()) return;
  // A non-empty refusal is the reason this file cannot be searched. It is shown and no dialog
  // opens.
  const std::string refusal = CheckSingleFileForSearch(&file, CurrentSupportsVbr(), CurrentSupportsWmDrm());
  if (!refusal.empty()) {
    setup_.messages->Show(refusal, MessageKind::Information);
    return;
  }
  if (setup_.stop_playback) setup_.stop_playback();
  OpenSearch({file.path}, false);
}

void LyricsCommands::RunBatch(BatchRunner::Mode mode) {
  // The dialog lives on the stack for the run and takes the batch list and the setup. Exec blocks
  // until it closes.
  BatchProgressDialog dialog(mode, batch_, setup_, window_);
  connect(&dialog, &BatchProgressDialog::fileChanged, this,
          [this](const QString& path) { list_.RefreshPath(path.toStdString()); });
  // The signal is emitted before Exec, so observers can attach to the dialog while it exists.
  emit batchDialogOpened(&dialog);
  Exec(dialog);
  // A run still going here (the program is closing) ends after its file
  // when the dialog goes.
}

void LyricsCommands::OpenSearch(std::vector<std::string> paths, bool list_mode) {
  // batch_ is copied before paths is moved into the list. In single mode paths[0] is read from the
  // vector that was not moved, because only one branch of the conditional is evaluated.
  batch_ = paths;
  SearchDialog dialog(list_mode ? SearchFileList::List(std::move(paths)) : SearchFileList::Single(paths[0]),
                      setup_, window_);
  connect(&dialog, &SearchDialog::fileMarked, this,
          [this](const QString& path) { list_.RefreshPath(path.toStdString()); });
  emit searchDialogOpened(&dialog);
  Exec(dialog);
  batch_.clear();
}

}  // namespace zef
