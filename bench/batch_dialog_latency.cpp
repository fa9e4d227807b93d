// SPDX-License-Identifier: GPL-3.0-or-later
// batch-dialog-latency: how the batch progress dialog answers the user while
// its worker writes files. It marks large MP3 copies (each rewritten whole,
// through a temporary file) with lyrics from the built-in lyrics service and
// measures on the user interface thread:
//   - the longest gap between ticks of a 5 ms timer (the event loop's stalls);
//   - repaint: from update() to the dialog's paint event;
//   - the Cancel button: from the posted mouse click to the click handled,
//     and on to the quit question (which waits for the file at hand).
// Goal: repaint and the Cancel button within 100 ms while a file is written.
//
//   batch-dialog-latency [FILES] [MEGABYTES]   (default 6 files of 24 MB)
//
// Run it on a display (xvfb-run) or with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "marking/qt/batch_progress_dialog.h"
#include "platform/message_sink.h"
#include "service/embedded_service.h"
#include "service/http_session.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture's tag followed by its audio again and again, to `bytes`.
std::string LargeMp3(size_t bytes) {
  const std::string mp3 = ReadAll(std::string(ZEF_TEST_DATA) + "/mp3/id3v2.mp3");
  const auto* h = reinterpret_cast<const unsigned char*>(mp3.data());
  const size_t tag = 10 + ((h[6] << 21) | (h[7] << 14) | (h[8] << 7) | h[9]);
  const std::string audio = mp3.substr(tag);
  std::string out = mp3.substr(0, tag);
  while (out.size() < bytes) out += audio;
  return out;
}

// Answers the quit question no, and notes when it came.
class TimedSink : public zef::MessageSink {
 public:
  QElapsedTimer* clock = nullptr;
  qint64 asked_at = -1;
  zef::MessageAnswer Show(std::string_view, zef::MessageKind) override {
    if (asked_at < 0) asked_at = clock->elapsed();
    return zef::MessageAnswer::No;
  }
};

class PaintProbe : public QObject {
 public:
  qint64 requested = -1;
  std::vector<qint64> latencies;
  QElapsedTimer* clock = nullptr;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && requested >= 0) {
      latencies.push_back(clock->elapsed() - requested);
      requested = -1;
    }
    return false;
  }
};

qint64 Percentile(std::vector<qint64> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 6;
  const int megabytes = argc > 2 ? std::atoi(argv[2]) : 24;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  { std::ofstream(folder + "PlayerInfos.ini") << "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n"; }
  if (zef::LoadCatalogue(folder + "PlayerInfos.ini") != 1) return 1;
  zef::EmbeddedService service;
  std::string error;
  if (!service.Start(folder + "lyrics.sqlite", &error)) {
    std::fprintf(stderr, "the built-in service did not start: %s\n", error.c_str());
    return 1;
  }
  zef::LibrarySong song;
  song.artist = "Some Singer";
  song.title = "Some Song";
  // Lyrics long enough that no tag's padding holds them: every file is
  // rewritten whole.
  for (int line = 0; line < 400; ++line) {
    char text[96];
    std::snprintf(text, sizeof text, "[%02d:%02d:00]line %d of a long song, sung slowly\r\n", line / 60,
                  line % 60, line);
    song.lyrics += text;
  }
  service.Library()->PutSong(song);
  zef::HttpSession session({service.HostPort(), "", ""});

  const std::string big = LargeMp3(static_cast<size_t>(megabytes) << 20);
  std::vector<std::string> paths;
  for (int i = 0; i < files; ++i) {
    const std::string sub = folder + std::to_string(i);
    QDir().mkpath(QString::fromStdString(sub));
    paths.push_back(sub + "/Some Singer - Some Song.mp3");
    std::ofstream(paths.back(), std::ios::binary) << big;
  }

  QElapsedTimer clock;
  clock.start();
  TimedSink sink;
  sink.clock = &clock;
  zef::BatchProgressDialog::Setup setup;
  setup.session = &session;
  setup.messages = &sink;
  setup.pacing = zef::BatchRunner::Pacing{0ms, 0ms, 0ms};
  zef::BatchProgressDialog dialog(zef::BatchRunner::Mode::kMark, paths, setup);
  PaintProbe paint;
  paint.clock = &clock;
  dialog.installEventFilter(&paint);

  std::vector<qint64> gaps;
  qint64 last_tick = -1;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (last_tick >= 0) gaps.push_back(now - last_tick);
    last_tick = now;
    // One repaint request at a time.
    if (paint.requested < 0) {
      paint.requested = now;
      dialog.update();
    }
  });

  int changed = 0;
  qint64 click_posted = -1, click_handled = -1;
  QPushButton* cancel = dialog.findChild<QPushButton*>("cancel");
  QObject::connect(cancel, &QPushButton::clicked, [&] {
    if (click_handled < 0) click_handled = clock.elapsed();
  });
  QObject::connect(&dialog, &zef::BatchProgressDialog::fileChanged, [&] {
    if (++changed != files / 2) return;
    // Half way: a real click on Cancel, posted as the window system would;
    // the worker is inside the next file by the time it is handled.
    QTimer::singleShot(20, [&] {
      const QPointF at(cancel->width() / 2.0, cancel->height() / 2.0);
      click_posted = clock.elapsed();
      QCoreApplication::postEvent(
          cancel, new QMouseEvent(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
      QCoreApplication::postEvent(
          cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at), Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
    });
  });
  bool finished = false;
  QObject::connect(&dialog, &zef::BatchProgressDialog::runFinished, [&] {
    finished = true;
    QTimer::singleShot(0, [&] { dialog.accept(); });
  });
  dialog.show();
  ticks.start(5);
  const qint64 started = clock.elapsed();
  dialog.exec();
  const qint64 took = clock.elapsed() - started;
  ticks.stop();

  std::printf("batch dialog, %d files of %d MB marked (%d marked) in %lld ms: %.0f ms a file\n", files,
              megabytes, changed, static_cast<long long>(took), static_cast<double>(took) / files);
  std::printf("event loop: longest gap %lld ms, 99th percentile %lld ms over %zu ticks of 5 ms\n",
              static_cast<long long>(Percentile(gaps, 1.0)), static_cast<long long>(Percentile(gaps, 0.99)),
              gaps.size());
  std::printf("repaint: longest %lld ms, median %lld ms over %zu repaints\n",
              static_cast<long long>(Percentile(paint.latencies, 1.0)),
              static_cast<long long>(Percentile(paint.latencies, 0.5)), paint.latencies.size());
  if (click_posted >= 0 && click_handled >= 0) {
    std::printf(
        "Cancel: click handled after %lld ms; the question came %lld ms after the click (after the file at "
        "hand)\n",
        static_cast<long long>(click_handled - click_posted),
        static_cast<long long>(sink.asked_at - click_posted));
  }
  const qint64 worst = std::max({Percentile(gaps, 1.0), Percentile(paint.latencies, 1.0),
                                 click_handled >= 0 ? click_handled - click_posted : 0});
  std::printf("goal: repaint and Cancel within 100 ms: %s (worst %lld ms)\n", worst <= 100 ? "met" : "MISSED",
              static_cast<long long>(worst));
  zef::FreeCatalogue();
  return finished ? 0 : 1;
}
