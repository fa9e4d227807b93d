// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>

class QLabel;
class QLineEdit;

namespace zef {

class Browser;
class FolderTree;
class MusicList;

// A plain window around the tree and the list, the way the main window lays
// them out (tree on the left, address box and list on the right, a status
// bar of three parts): the browser on its own, for the widget tests, the
// screenshots and the runs under a virtual display.
class BrowserWindow : public QMainWindow {
  Q_OBJECT

 public:
  BrowserWindow();

  FolderTree* Tree() const { return tree_; }
  MusicList* List() const { return list_; }
  Browser* Browse() const { return browser_; }
  QLineEdit* Address() const { return address_; }
  QLabel* StatusPart(int i) const { return status_[i]; }

 private:
  FolderTree* tree_;
  MusicList* list_;
  Browser* browser_;
  QLineEdit* address_;
  QLabel* status_[3];
};

}  // namespace zef
