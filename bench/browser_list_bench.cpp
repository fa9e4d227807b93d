// SPDX-License-Identifier: GPL-3.0-or-later
// The music list over a folder of 10,000 music files (MP3, OGG and WMA
// mixed, copied from the test fixtures at start): how long the listing
// takes with every file's summary read, how long the event loop was kept
// from running meanwhile (the window must repaint at least every 100 ms),
// how often the wait window repainted, and how long sorting the 10,000
// rows takes. `zef-browser-bench [FILES]`.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "browser/list_sorter.h"
#include "browser/qt/music_list.h"
#include "browser/qt/wait_window.h"
#include "lyrics/model_catalogue.h"

namespace {

namespace fs = std::filesystem;

// Counts the paint events of a widget and its children.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  zef::LoadCatalogue(std::string(ZEF_BIN_DIR) + "/PlayerInfos.ini");

  char pattern[] = "/tmp/zef-browser-bench-XXXXXX";
  const fs::path folder = mkdtemp(pattern);
  const std::string data = ZEF_TEST_DATA;
  const char* fixtures[] = {
      "mp3/mpeg1-cbr-stereo.mp3", "mp3/id3v2-id3v1.mp3", "ogg/plain.ogg", "wma/tagged.wma",
      "mp3/mpeg1-vbr-xing.mp3",   "ogg/chained.ogg",     "wma/plain.wma", "mp3/id3v1.mp3"};
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < count; ++i) {
    const std::string from = fixtures[i % std::size(fixtures)];
    char name[64];
    std::snprintf(name, sizeof name, "Song %05d.%s", i, from.substr(from.size() - 3).c_str());
    fs::copy_file(data + "/" + from, folder / name);
  }
  for (int i = 0; i < 20; ++i) fs::create_directories(folder / ("Folder " + std::to_string(i)));
  std::printf("made %d music files in %s (%.1f s)\n", count, folder.c_str(), clock.elapsed() / 1000.0);

  QMainWindow window;
  auto* list = new zef::MusicList(&window);
  window.setCentralWidget(list);
  window.resize(800, 600);
  window.show();
  QApplication::processEvents();

  std::vector<double> list_ms;
  long worst_gap = 0;
  int wait_paints = 0;
  for (int run = 0; run < 3; ++run) {
    // The longest time the event loop could not run: the gap between two
    // ticks of a 10 ms timer.
    QElapsedTimer since_tick;
    long gap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { gap = std::max<long>(gap, since_tick.restart()); });
    PaintCounter counter;
    QSignalSpy done(list, &zef::MusicList::listingFinished);
    since_tick.start();
    ticker.start();
    clock.restart();
    list->ListFolder(folder.string() + "/");
    for (zef::WaitWindow* w = nullptr; done.isEmpty();) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      if (!w && (w = list->findChild<zef::WaitWindow*>())) {
        for (QProgressBar* bar : w->findChildren<QProgressBar*>()) bar->installEventFilter(&counter);
      }
    }
    list_ms.push_back(clock.nsecsElapsed() / 1e6);
    ticker.stop();
    worst_gap = std::max(worst_gap, gap);
    wait_paints = std::max(wait_paints, counter.paints);
    if (!done.front().front().toBool() || list->Model()->rowCount() != count + 20) {
      std::fprintf(stderr, "listing failed: %d rows\n", list->Model()->rowCount());
      return 1;
    }
    std::printf(
        "listing run %d: %.0f ms, longest event loop pause %ld ms, wait window progress repaints %d\n",
        run + 1, list_ms.back(), gap, counter.paints);
  }

  // Sorting: the view's sort (model, persistent selection, header) and the
  // rule alone.
  std::vector<double> view_ms, rule_ms;
  list->selectAll();
  for (int run = 0; run < 10; ++run) {
    clock.restart();
    list->SortList(run % 2 ? 0 : 2, false);
    QApplication::processEvents();
    view_ms.push_back(clock.nsecsElapsed() / 1e6);
    std::vector<zef::MusicListRow> rows = list->Model()->Rows();
    clock.restart();
    zef::SortRows(rows, run % 2 ? 1 : 3, run % 3 == 0, zef::SortKind::kText);
    rule_ms.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf(
      "listing %d files: median %.0f ms (goal 2000 ms); longest event loop pause %ld ms (goal 100 ms)\n",
      count, Median(list_ms), worst_gap);
  std::printf(
      "sorting %d rows: median %.1f ms in the list view with all rows selected, %.1f ms the rule alone "
      "(goal 100 ms)\n",
      count + 20, Median(view_ms), Median(rule_ms));
  std::fflush(stdout);
  std::system("uptime");
  fs::remove_all(folder);
  zef::FreeCatalogue();
  return 0;
}
