// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "marking/qt/lyrics_dialog_services.h"
#include "marking/search_file_list.h"
#include "service/answer_lists.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zef {

class LyricsClient;
class MarkingEngine;

// The lyrics search dialog ("Halvorn ZEF Search") for one file, or for a
// list of files stepped through with PREV and NEXT. It shows the file's
// tag information, searches the lyrics service by artist and title, shows
// the lyrics of a result on a click (or when the keys move onto it) and
// marks the file with a result on a double click, Enter in the results or
// the Marking button. Every request runs away from the
// user interface thread while a small wait window shows.
class SearchDialog : public QDialog {
  Q_OBJECT

 public:
  // The chime sounds after a search and for a blank one.
  using Setup = LyricsDialogServices;

  SearchDialog(SearchFileList files, Setup setup, QWidget* parent = nullptr);
  ~SearchDialog() override;

  const SearchFileList& Files() const { return files_; }
  // Whether the last marking succeeded.
  bool Marked() const { return marked_; }
  // The result row chosen by a click; -1 for none.
  int ChosenRow() const { return chosen_; }
  const std::vector<SearchEntry>& Results() const { return results_; }
  // The status box's text.
  QString StatusText() const;

 public slots:
  // The "Search" button.
  void Search();
  // A click on a result row.
  void ChooseRow(int row);
  // A double click on a result row, or the "Marking" button.
  void MarkWithChosen();
  void ShowPrevious();
  void ShowNext();

 signals:
  // A file was marked: its row in the music list needs reading again.
  void fileMarked(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFile();
  void ShowTagInformation();
  void ShowStatus(const std::string& text);
  void ShowCode(int code);

  SearchFileList files_;
  Setup setup_;
  DialogMessages messages_;
  std::unique_ptr<LyricsClient> client_;
  std::unique_ptr<MarkingEngine> engine_;
  std::vector<SearchEntry> results_;
  int chosen_ = -1;
  bool marked_ = false;

  QLabel* file_name_;
  QLabel* info_;
  QLabel* artist_;
  QLabel* title_;
  QPushButton* prev_;
  QPushButton* next_;
  QLabel* position_;
  QLineEdit* artist_box_;
  QLineEdit* title_box_;
  QPushButton* search_;
  QTableWidget* results_view_;
  QPlainTextEdit* status_;
  QPushButton* marking_;
  QPushButton* close_;
};

}  // namespace zef
