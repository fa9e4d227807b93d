// SPDX-License-Identifier: GPL-3.0-or-later
// The browser on its own: `zef-browser-demo [FOLDER]` lists FOLDER (or the
// home folder) in a plain window with the tree, the list and a status bar.
#include <QApplication>

#include "browser/qt/browser.h"
#include "browser_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zef::BrowserWindow window;
  window.show();
  window.Browse()->Start(argc > 1 ? argv[1] : "");
  window.Browse()->StartDriveWatch();
  return app.exec();
}
