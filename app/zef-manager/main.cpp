// SPDX-License-Identifier: GPL-3.0-or-later
// zef-manager: the desktop lyrics manager.
#include <QApplication>

#include "shell/qt/manager_application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return zef::RunManager(app, argc, argv);
}
