// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "browser/file_operation.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace zef {

// Copies or moves files and folders on a worker thread while this window
// shows what is being done, how far it has come, and a Cancel button. It
// appears only when the work takes longer than a moment; until then, and
// while it shows, the rest of the program takes no input. Entries in the
// way are asked about with the collision dialog.
class FileOperationDialog : public QDialog {
  Q_OBJECT

 public:
  using CollisionHandler = std::function<CollisionAnswer(const Collision&)>;

  FileOperationDialog(FileOpKind op, std::vector<std::string> sources, std::string target, QWidget* parent);
  ~FileOperationDialog() override;

  // Runs the operation and returns when it has ended.
  FileOpResult Run();

  // Tests answer collision questions here instead of the user.
  static void SetCollisionHandler(CollisionHandler handler);
  // How long the window waits before it appears (400 ms).
  static void SetShowDelay(int ms);

  // Cancels the operation (the Cancel button, closing the window).
  void reject() override;

 private:
  void UpdateProgress();
  CollisionAnswer AskOnUiThread(const Collision& collision);

  FileOpKind op_;
  std::vector<std::string> sources_;
  std::string target_;
  QLabel* title_;
  QLabel* current_;
  QLabel* amount_;
  QProgressBar* bar_;
  QTimer* poll_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::mutex progress_mutex_;
  FileOpProgress progress_;
  FileOpResult result_;
};

// Runs a copy or a move with the progress window, and tells the user about
// entries that could not be copied or moved. Returns the outcome.
FileOpResult RunFileOperation(FileOpKind op, std::vector<std::string> sources, std::string target,
                              QWidget* parent);

}  // namespace zef
