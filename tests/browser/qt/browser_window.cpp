// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "browser/qt/browser.h"
#include "browser/qt/folder_tree.h"
#include "browser/qt/music_list.h"

namespace zef {

// The tree and the list are built before the Browser, which takes both; it is parented to the
// window, so it lives as long as the window.
BrowserWindow::BrowserWindow() {
  setWindowTitle("Halvorn Cantabrix");
  auto* splitter = new QSplitter(this);
  auto* left = new QWidget(splitter);
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  left_layout->setSpacing(2);
  left_layout->addWidget(new QLabel("   Folder", left));
  tree_ = new FolderTree(left);
  left_layout->addWidget(tree_);
  auto* right = new QWidget(splitter);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  right_layout->setSpacing(2);
  address_ = new QLineEdit(right);
  address_->setReadOnly(true);
  right_layout->addWidget(address_);
  list_ = new MusicList(right);
  right_layout->addWidget(list_);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // The widths 257 and 543 add up to the 800-pixel window width set at the end.
  splitter->setSizes({257, 543});
  setCentralWidget(splitter);
  // Three labels with equal stretch share the status bar evenly.
  for (QLabel*& part : status_) {
    part = new QLabel(this);
    statusBar()->addWidget(part, 1);
  }
  browser_ = new Browser(tree_, list_, this);
  connect(browser_, &Browser::addressChanged, address_, &QLineEdit::setText);
  // The three texts go to the three status parts in order.
  connect(browser_, &Browser::statusTexts, this,
          [this](const QString& a, const QString& b, const QString& c) {
            status_[0]->setText(a);
            status_[1]->setText(b);
            status_[2]->setText(c);
          });
  resize(800, 600);
}

}  // namespace zef
