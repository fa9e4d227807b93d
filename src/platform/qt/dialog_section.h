// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QString>

namespace zef {

// A titled group of a dialog's settings, its title in bold, as the Setup
// and Advanced dialogs show them.
inline QGroupBox* DialogSection(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
  return box;
}

}  // namespace zef
