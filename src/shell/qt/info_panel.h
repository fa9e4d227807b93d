// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "platform/qt/shell_panel.h"

namespace zef {

// The information panel under the tree: the singer and title of the music
// file selected in the list. While busy (a long run is showing its own
// progress there) the list's selection leaves it alone.
class InfoPanel : public ShellPanel {
 public:
  explicit InfoPanel(QWidget* parent);

  void SetSong(const QString& singer, const QString& title);
  void Clear() { SetSong(QString(), QString()); }
  QString Singer() const { return singer_; }
  QString Title() const { return title_; }

  bool IsBusy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString singer_;
  QString title_;
  bool busy_ = false;
};

}  // namespace zef
