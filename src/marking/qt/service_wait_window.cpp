// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/qt/service_wait_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <thread>

namespace zef {

ServiceWaitWindow::ServiceWaitWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("waitWindow");
  setModal(true);
  setFixedSize(kWidth, kHeight);
  text_ = new QLabel(this);
  text_->setAlignment(Qt::AlignCenter);
  QFont bold = text_->font();
  bold.setBold(true);
  text_->setFont(bold);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedHeight(10);
  // Without a frame of the window manager's, the window draws its own.
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(18, 14, 18, 16);
  inner->addWidget(text_);
  inner->addWidget(bar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);
}

void ServiceWaitWindow::SetText(const QString& text) { text_->setText(text); }

void ServiceWaitWindow::ShowCentred() {
  if (QWidget* over = parentWidget()) {
    const QRect area = over->window()->geometry();
    move(area.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  show();
}

namespace {

// Keeps input from one window while a request runs for it.
class InputBlock : public QObject {
 public:
  explicit InputBlock(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~InputBlock() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::Close: {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->window() == window_;
      }
      default:
        return false;
    }
  }

 private:
  QWidget* window_;
};

}  // namespace

void ServiceWaitWindow::Run(QWidget* parent, const QString& text, const std::function<void()>& work,
                            int show_after_ms) {
  ServiceWaitWindow wait(parent);
  wait.SetText(text);
  InputBlock block(parent != nullptr ? parent->window() : nullptr);
  QTimer later;
  later.setSingleShot(true);
  QObject::connect(&later, &QTimer::timeout, &wait, &ServiceWaitWindow::ShowCentred);
  if (show_after_ms <= 0) {
    wait.ShowCentred();
  } else {
    later.start(show_after_ms);
  }
  QEventLoop loop;
  std::thread worker([&] {
    work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
}

void ServiceWaitWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void ServiceWaitWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace zef
