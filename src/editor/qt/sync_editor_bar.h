// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>

#include "platform/qt/shell_panel.h"

namespace zef {

class BitmapButton;

// The sync editor's button bar over the main window's address band: Set
// Time (2000), Input Lyrics (2001), Import (2002), Mark (2004) at the left;
// Advanced (2003), send to the lyrics service (2006) and close the editor
// (2005) at the right. A click comes back as commandClicked with the
// button's id.
class SyncEditorBar : public ShellPanel {
  Q_OBJECT

 public:
  enum Command {
    kSetTime = 2000,
    kInputLyrics = 2001,
    kImport = 2002,
    kAdvanced = 2003,
    kMark = 2004,
    kClose = 2005,
    kSend = 2006,
  };

  explicit SyncEditorBar(QWidget* parent = nullptr);

  BitmapButton* Button(int id) const;
  QSize sizeHint() const override;
  // The buttons show their icons only (the bar is too narrow for labels).
  bool Compact() const { return compact_; }

 signals:
  void commandClicked(int id);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOut();
  static int NeededWidth(bool compact);

  std::map<int, BitmapButton*> buttons_;
  bool compact_ = false;
};

}  // namespace zef
