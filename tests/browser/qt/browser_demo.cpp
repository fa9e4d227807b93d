// SPDX-License-Identifier: GPL-3.0-or-later
// The browser on its own: `zef-browser-demo [FOLDER]` lists FOLDER (or the
// home folder) in a plain window with the tree, the list and a status bar.
// With --report-layout, each finished listing prints where the list's rows are
// on the screen ("rows X Y WIDTH ROW-HEIGHT", the first row's top edge),
// and where its header is ("header X Y"), for scripts that drive the window
// with real input events; each sort prints the rows' names in order
// ("sorted COLUMN ascending|descending: [name] ...").
#include <QApplication>
#include <QHeaderView>
#include <cstdio>
#include <cstring>

#include "browser/qt/browser.h"
#include "browser/qt/music_list.h"
#include "browser_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  bool geometry = false;
  const char* folder = "";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report-layout") == 0) {
      geometry = true;
    } else {
      folder = argv[i];
    }
  }
  zef::BrowserWindow window;
  window.show();
  if (geometry) {
    zef::MusicList* list = window.List();
    QObject::connect(list, &zef::MusicList::listingFinished, [list](bool) {
      QPoint top = list->viewport()->mapToGlobal(QPoint(0, 0));
      int row_height = list->Model()->rowCount() ? list->visualRect(list->Model()->index(0, 0)).height() : 0;
      QPoint header = list->header()->mapToGlobal(QPoint(0, 0));
      std::printf("rows %d %d %d %d\nheader %d %d\n", top.x(), top.y(), list->viewport()->width(), row_height,
                  header.x(), header.y());
      std::fflush(stdout);
    });
    QObject::connect(list->Model(), &QAbstractItemModel::layoutChanged, [list] {
      std::printf("sorted %d %s:", list->SortState().SortColumn(),
                  list->SortState().Ascending() ? "ascending" : "descending");
      for (const zef::ListRow& row : list->Model()->Rows()) std::printf(" [%s]", row.Name().c_str());
      std::printf("\n");
      std::fflush(stdout);
    });
  }
  window.Browse()->Start(folder);
  window.Browse()->StartDriveWatch();
  return app.exec();
}
