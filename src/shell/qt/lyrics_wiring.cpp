// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/lyrics_wiring.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "browser/qt/music_list.h"
#include "marking/qt/batch_progress_dialog.h"
#include "marking/qt/search_dialog.h"
#include "platform/qt/bitmap_button.h"
#include "shell/qt/lyrics_commands.h"
#include "shell/qt/main_window.h"
#include "shell/qt/music_list_lyrics_access.h"

namespace zef {

namespace {

// Measures, on the user interface thread, how the window answers while a
// batch run goes on: the gaps between ticks of a 5 ms timer, and the time
// from an update to the dialog's repaint.
class BatchProbe : public QObject {
 public:
  // The probe is parented to the dialog, so it measures that one run and is deleted with it.
  explicit BatchProbe(BatchProgressDialog* dialog) : QObject(dialog), dialog_(dialog) {
    clock_.start();
    dialog->installEventFilter(this);
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &BatchProbe::Tick);
    // A precise 5 ms timer. A gap well above 5 ms means the event loop was blocked: ticks at 100
    // ms and 180 ms give a gap of 80 ms.
    ticks_.start(5);
    connect(dialog, &BatchProgressDialog::runFinished, this, [this] {
      ticks_.stop();
      // Reads the texts of the dialog's labels named "done" and "failed" when the run ends.
      const auto text = [this](const char* name) { return dialog_->findChild<QLabel*>(name)->text(); };
      std::fprintf(
          stderr,
          "zef-manager: batch finished %s | %s | longest event loop gap %lld ms | longest repaint %lld "
          "ms\n",
          qPrintable(text("done")), qPrintable(text("failed")), static_cast<long long>(longest_gap_),
          static_cast<long long>(longest_paint_));
      std::fflush(stderr);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // asked_ holds the time of the pending update. The first paint after it closes the measure and
    // resets asked_ to -1, so the next tick asks again.
    if (event->type() == QEvent::Paint && asked_ >= 0) {
      longest_paint_ = std::max(longest_paint_, clock_.elapsed() - asked_);
      asked_ = -1;
    }
    return false;
  }

 private:
  void Tick() {
    const qint64 now = clock_.elapsed();
    // The first tick has no previous tick (last_ is -1), so it gives no gap.
    if (last_ >= 0) longest_gap_ = std::max(longest_gap_, now - last_);
    last_ = now;
    // Only one update is outstanding at a time. A slow paint is therefore measured from its
    // request, not restarted by later ticks.
    if (asked_ < 0) {
      asked_ = now;
      dialog_->update();
    }
  }

  BatchProgressDialog* dialog_;
  QElapsedTimer clock_;
  QTimer ticks_;
  qint64 last_ = -1;
  qint64 asked_ = -1;
  qint64 longest_gap_ = 0;
  qint64 longest_paint_ = 0;
};

void Probe(MainWindow& window, LyricsCommands* commands) {
  // Written once start-up is done: the global place and size of the three lyrics buttons, in id
  // order.
  QObject::connect(&window, &MainWindow::BrowserReady, commands, [&window] {
    std::fprintf(stderr, "zef-manager: lyrics buttons");
    for (int id : {3000, 3001, 3002}) {
      QWidget* button = window.Button(id);
      const QPoint at = button->mapToGlobal(QPoint(0, 0));
      std::fprintf(stderr, " %d %d %d %d", at.x(), at.y(), button->width(), button->height());
    }
    std::fprintf(stderr, "\n");
    std::fflush(stderr);
  });
  QObject::connect(commands, &LyricsCommands::batchDialogOpened, commands,
                   [](BatchProgressDialog* dialog) { new BatchProbe(dialog); });
  QObject::connect(commands, &LyricsCommands::searchDialogOpened, commands, [](SearchDialog* dialog) {
    std::fprintf(stderr, "zef-manager: search dialog %d %s\n", dialog->Files().Size(),
                 dialog->Files().Current().c_str());
    std::fflush(stderr);
  });
}

}  // namespace

LyricsCommands* PlugLyricsCommands(MainWindow& window, MusicList& list, MessageSink& messages,
                                   std::function<void()> chime) {
  // The access adapter has no QObject parent. The destroyed connection deletes it together with
  // the commands, which the window owns.
  auto* access = new MusicListLyricsAccess(list);
  LyricsCommands::Setup setup;
  setup.messages = &messages;
  setup.chime = std::move(chime);
  auto* commands = new LyricsCommands(&window, *access, std::move(setup));
  QObject::connect(commands, &QObject::destroyed, [access] { delete access; });
  commands->Install(window);
  // A double click or Enter on a music file's row searches that file, but only if the row is
  // selected.
  QObject::connect(&list, &MusicList::musicFileActivated, commands,
                   [commands](const std::string& path) { commands->SearchFile(path); });
  // Any value of the variable, even an empty one, turns the probe on.
  if (std::getenv("ZEF_LYRICS_PROBE")) Probe(window, commands);
  return commands;
}

}  // namespace zef
