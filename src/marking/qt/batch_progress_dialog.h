// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "marking/batch_cancel.h"
#include "marking/batch_runner.h"
#include "marking/qt/lyrics_dialog_services.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace zef {

class LyricsClient;
class MarkingEngine;

// Marks (BatchRunner::Mode::kMark) or clears (kDelete) the lyrics of a list
// of files on a worker thread, with a progress bar, the path of the file at
// hand, the running counts and a Cancel button. Shown (exec or show), it
// starts the run at once.
//
// Cancel, Enter, Escape and closing the window only ask the worker to stop:
// between two files it asks "Do you want to quit ...?"; No goes on, Yes
// stops the run and the dialog closes itself (rejected). A finished
// marking run chimes and waits for OK; a finished deletion run closes
// itself (accepted). FinishNow, and the destructor, stop a run after the
// file at hand without asking: the program's way to close during a run.
//
// Each file the run changes (marked, or its lyrics removed) is announced
// with fileChanged so that the music list can read its row again. What
// went wrong with a file, and what the engine has to say about one (a tag
// upgraded, lyrics of another program replaced), is listed under the counts
// rather than shown in a message box per file.
class BatchProgressDialog : public QDialog {
  Q_OBJECT

 public:
  struct Setup : LyricsDialogServices {
    // The waits between files; the mode's own when not given.
    std::optional<BatchRunner::Pacing> pacing;
  };

  static constexpr const char* kMarkingTitle = "Marking the lyrics";
  static constexpr const char* kDeletingTitle = "Deleting the lyrics";

  BatchProgressDialog(BatchRunner::Mode mode, std::vector<std::string> paths, Setup setup,
                      QWidget* parent = nullptr);
  ~BatchProgressDialog() override;

  // True from the start of the worker until its loop has ended.
  bool Running() const { return running_; }
  // True when the user stopped the run (or FinishNow did).
  bool Cancelled() const { return cancelled_; }
  int Total() const { return static_cast<int>(paths_.size()); }
  int Done() const { return done_; }
  int Failed() const { return failed_; }
  // The lines listed under the counts (a failed file by its name).
  QStringList Details() const;

 public slots:
  // What Cancel, Enter, Escape and closing the window do while the run
  // goes on.
  void RequestCancel();
  // Stops the run after the file at hand, without asking, and returns once
  // the worker has ended; then closes the dialog.
  void FinishNow();

 signals:
  void fileChanged(const QString& path);
  // The worker has ended (before the dialog waits for OK or closes).
  void runFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  void Start();
  void Work();
  void AskQuit(const QString& question);
  void ShowProgress(const QString& done, const QString& failed, int position, int done_count,
                    int failed_count);
  void ShowPath(const QString& path);
  void OnWorkerEnded();
  // A line of the list; `path` is its file's, for the tool tip.
  void AddDetail(const QString& line, const QString& path = QString());

  // The engine's messages from the worker, as lines of the list.
  class DetailSink : public MessageSink {
   public:
    explicit DetailSink(BatchProgressDialog* dialog) : dialog_(dialog) {}
    MessageAnswer Show(std::string_view text, MessageKind kind) override;

   private:
    BatchProgressDialog* dialog_;
  };

  std::vector<std::string> paths_;
  Setup setup_;
  DialogMessages messages_;
  DetailSink details_sink_{this};
  QueuedMessageSink worker_details_{this, details_sink_};
  std::unique_ptr<LyricsClient> client_;
  std::unique_ptr<MarkingEngine> engine_;
  BatchRunner::Mode mode_;
  std::unique_ptr<BatchRunner> runner_;
  BatchCancel cancel_;
  std::thread worker_;
  bool started_ = false;
  bool running_ = false;
  bool ended_ = false;
  bool finishing_ = false;
  bool cancelled_ = false;
  int done_ = 0;
  int failed_ = 0;

  QLabel* heading_;
  QLabel* path_;
  QProgressBar* bar_;
  QLabel* done_text_;
  QLabel* failed_text_;
  QListWidget* details_;
  QPushButton* ok_;
  QPushButton* cancel_button_;
  QString full_path_;
};

}  // namespace zef
