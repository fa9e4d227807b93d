// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/wait_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zef {

// The frameless dialog draws its own border and rounded corners through the style sheet; being
// modal, it blocks input to the other windows while it shows.
WaitWindow::WaitWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("WaitWindow");
  setModal(true);
  setFixedSize(264, 88);
  setStyleSheet(
      "#WaitWindow { background: #fbfcfd; border: 1px solid #9aa3ae; border-radius: 4px; }"
      "QLabel#WaitTitle { font-weight: bold; color: #23303d; }"
      "QLabel#WaitDetail { color: #5b6672; }");
  title_ = new QLabel(tr("Reading the folder..."), this);
  title_->setObjectName("WaitTitle");
  detail_ = new QLabel(this);
  detail_->setObjectName("WaitDetail");
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(12);
  // A range of 0 to 0 makes QProgressBar show a busy indicator until SetProgress gives a positive
  // total.
  bar_->setRange(0, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 12);
  layout->setSpacing(4);
  layout->addWidget(title_);
  layout->addWidget(detail_);
  layout->addWidget(bar_);
}

void WaitWindow::SetFolder(const QString& folder) {
  QFontMetrics fm(detail_->font());
  // The 28 pixels are the layout's left and right margins (14 + 14), so the elided text fits
  // inside the label; middle elision keeps the start and end of the path, and the tooltip holds it
  // in full.
  detail_->setText(fm.elidedText(folder, Qt::ElideMiddle, width() - 28));
  detail_->setToolTip(folder);
}

void WaitWindow::SetProgress(int done, int total) {
  // A total of zero or less goes back to the busy bar and the first title.
  if (total <= 0) {
    bar_->setRange(0, 0);
    title_->setText(tr("Reading the folder..."));
    return;
  }
  bar_->setRange(0, total);
  bar_->setValue(done);
  title_->setText(tr("Reading music files: %1 of %2").arg(done).arg(total));
}

void WaitWindow::ShowCentred() {
  // It centres on the parent's top-level window, not on the parent widget itself; without a
  // parent, the window stays where the window system puts it.
  QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  if (over) {
    QPoint centre = over->mapToGlobal(over->rect().center());
    move(centre - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
}

// QDialog's own key handling never runs, so Escape cannot reject the dialog.
void WaitWindow::keyPressEvent(QKeyEvent* event) { event->ignore(); }

// Close requests, including close() from code, are refused; only hiding the window takes it away.
void WaitWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace zef
