// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace zef {

// The band that heads the editor's dialogs in the skin's caption colours:
// the program's name (string 2058) at the left and the dialog's name in
// white beside it, a short line of help below.
class DialogBanner : public QWidget {
 public:
  DialogBanner(const QString& name, const QString& help, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString name_;
  QString help_;
};

}  // namespace zef
