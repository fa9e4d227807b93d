// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace zef {

// The splash: a borderless window the size of skin bitmap 197, centred on
// the screen, closed by a one-shot timer of 1,500 ms or by the first key or
// mouse button press anywhere in the program, which it swallows.
class SplashScreen : public QWidget {
 public:
  SplashScreen();
  ~SplashScreen() override;

  static constexpr int kShowMs = 1500;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Dismiss();

  QPixmap picture_;
  QTimer timer_;
};

}  // namespace zef
