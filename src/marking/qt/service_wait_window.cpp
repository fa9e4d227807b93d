// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/qt/service_wait_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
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

void ServiceWaitWindow::Run(QWidget* parent, const QString& text, const std::function<void()>& work) {
  ServiceWaitWindow wait(parent);
  wait.SetText(text);
  wait.ShowCentred();
  QEventLoop loop;
  std::thread worker([&] {
    work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The modal window keeps input from the dialog; painting goes on.
  loop.exec();
  worker.join();
}

void ServiceWaitWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void ServiceWaitWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace zef
