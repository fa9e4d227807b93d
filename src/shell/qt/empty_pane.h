// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace zef {

// A pane of the main window whose content has not been plugged in: a clean
// white area with a quiet line saying what will appear there.
class EmptyPane : public QWidget {
 public:
  EmptyPane(const QString& hint, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString hint_;
};

}  // namespace zef
