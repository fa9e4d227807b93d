// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/splash_screen.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

#include "platform/qt/skin.h"
#include "shell/skin_metrics.h"

namespace zef {

SplashScreen::SplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(Skin::Get().Bitmap(skin::kSplash)) {
  // With WA_DeleteOnClose, close() in Dismiss deletes the widget, and the destructor's second
  // removeEventFilter is then a no-op.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Halvorn Cantabrix"));
  // Without the bitmap the skin's fallback size is used; with it, the pixmap's device-independent
  // size, so a high-DPI bitmap is not shown doubled.
  const QSize size = picture_.isNull() ? QSize(skin::kSplashWidth, skin::kSplashHeight)
                                       : picture_.deviceIndependentSize().toSize();
  resize(size);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SplashScreen::Dismiss);
  timer_.start(kShowMs);
  // A filter on the application sees events for every object, so a press in any window reaches
  // eventFilter.
  qApp->installEventFilter(this);
}

SplashScreen::~SplashScreen() { qApp->removeEventFilter(this); }

void SplashScreen::Dismiss() {
  qApp->removeEventFilter(this);
  timer_.stop();
  close();
}

void SplashScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), picture_);
}

bool SplashScreen::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
      Dismiss();
      // Returning true swallows the press, so it does not reach the window beneath.
      return true;
    default:
      return false;
  }
}

}  // namespace zef
