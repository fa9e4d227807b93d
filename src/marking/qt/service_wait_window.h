// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace zef {

// The small window (264 by 88) centred on the search dialog while a request
// to the lyrics service runs: what is being done and a busy bar. It takes
// no input and cannot be closed by the user.
class ServiceWaitWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 264;
  static constexpr int kHeight = 88;

  explicit ServiceWaitWindow(QWidget* parent);

  // Runs `work` on a worker thread, keeping the user interface painting,
  // and returns once `work` has returned. Meanwhile `parent`'s window takes
  // no input, and the wait window shows `text` from `show_after_ms` on (a
  // quick request shows nothing, so it does not flicker).
  static void Run(QWidget* parent, const QString& text, const std::function<void()>& work,
                  int show_after_ms = 0);

  void SetText(const QString& text);
  void ShowCentred();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* text_;
};

}  // namespace zef
