// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace zef {

// The small window that covers a listing: what is being read and how far
// it has come, centred on the main window. It takes no input and cannot be
// closed by the user; while it shows, the rest of the program waits.
class WaitWindow : public QDialog {
  Q_OBJECT

 public:
  explicit WaitWindow(QWidget* parent);

  void SetFolder(const QString& folder);
  // `done` of `total` music files read; a total of 0 shows a busy bar.
  void SetProgress(int done, int total);
  // Shows the window centred on its parent's window.
  void ShowCentred();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* title_;
  QLabel* detail_;
  QProgressBar* bar_;
};

}  // namespace zef
