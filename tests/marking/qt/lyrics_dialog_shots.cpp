// SPDX-License-Identifier: GPL-3.0-or-later
// lyrics-dialog-shots: runs the batch progress dialog and the lyrics search
// dialog on copies of the fixtures with the built-in lyrics service, and
// saves pictures of them for a person to look at:
//
//   lyrics-dialog-shots OUTDIR [LANGUAGE-BUNDLE]
//
// batch-running.png, batch-cancel-question.png, batch-finished.png,
// batch-deleting.png, search-single.png, search-marked.png (with the message
// box), search-list.png, search-wait.png.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "lyrics_fixture.h"
#include "marking/qt/batch_progress_dialog.h"
#include "marking/qt/search_dialog.h"
#include "marking/qt/service_wait_window.h"
#include "platform/message_sink.h"
#include "platform/qt/skin.h"
#include "shell/qt/desktop_style.h"

namespace {

using namespace std::chrono_literals;

// Set once in main before Run; Save writes every picture under this folder.
QString out_dir;

void Save(const QImage& image, const QString& name) {
  const QString path = out_dir + "/" + name;
  image.save(path);
  // Prints each saved path on its own line on stdout.
  std::printf("%s\n", qPrintable(path));
}

void Save(QWidget* widget, const QString& name) { Save(widget->grab().toImage(), name); }

// Spins the event loop in 20 ms slices until done holds or ms milliseconds have passed, then
// returns done's final value, so a caller can tell a timeout apart.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// `box` drawn over `under`, dimmed, as the user sees a message box.
QImage Over(QWidget* under, QWidget* box) {
  QImage base = under->grab().toImage();
  // At least 40 px taller than the box, so the box fits with a margin even over a short window;
  // the extra rows keep the fill colour.
  QImage shot(base.width(), qMax(base.height(), box->height() + 40), QImage::Format_ARGB32_Premultiplied);
  shot.fill(QColor(0x8a, 0x93, 0xa0));
  QPainter p(&shot);
  p.drawImage(0, 0, base);
  // A translucent black fill dims the whole window; the box is then drawn centred on top, not
  // dimmed.
  p.fillRect(shot.rect(), QColor(0, 0, 0, 60));
  p.drawPixmap((shot.width() - box->width()) / 2, (shot.height() - box->height()) / 2, box->grab());
  return shot;
}

// Message boxes as the desktop shows them, saved over `under` under the
// next name from `names`; questions are answered from `answers`.
class PictureSink : public zef::MessageSink {
 public:
  QWidget* under = nullptr;
  QStringList names;
  std::vector<zef::MessageAnswer> answers;

  // Shows a real message box long enough to take its picture, then answers without waiting for a
  // click: Ok for notices, the next queued answer for questions, and No once the queue is empty.
  zef::MessageAnswer Show(std::string_view text, zef::MessageKind kind) override {
    const bool question = kind == zef::MessageKind::Question;
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information, "Halvorn Cantabrix",
                    QString::fromUtf8(text.data(), static_cast<int>(text.size())).replace("\r\n", "\n"),
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, under);
    box.show();
    QApplication::processEvents();
    // A picture is saved only while under is set and a name is left; each box uses up one name.
    if (under != nullptr && !names.isEmpty()) Save(Over(under, &box), names.takeFirst());
    if (!question) return zef::MessageAnswer::Ok;
    if (answers.empty()) return zef::MessageAnswer::No;
    zef::MessageAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
};

int Run() {
  zef::test::LyricsFixture fixture;
  if (!fixture.ok) return 1;
  // A second song for Some Singer, added next to the fixture's own entries.
  fixture.Add("Some Singer", "Some Song (Live)", 3, "[00:01:00]Hello again\r\n[00:02:00]live");
  const std::vector<std::string> music = {
      fixture.Copy("mp3/id3v2.mp3", "Music/Some Singer - Some Song.mp3"),
      fixture.Copy("ogg/bare.ogg", "Music/Other Singer - Other Song.ogg"),
      fixture.Copy("wma/plain.wma", "Music/Nobody - Nothing Found.wma"),
  };
  PictureSink sink;
  // Every batch dialog uses the picture sink, so its questions are both saved and answered.
  auto setup_batch = [&](zef::BatchRunner::Pacing pacing) {
    zef::BatchProgressDialog::Setup setup;
    setup.session = &fixture.session;
    setup.messages = &sink;
    setup.pacing = pacing;
    return setup;
  };

  {
    // Running, then the cancel question (answered No), then finished.
    zef::BatchProgressDialog dialog(zef::BatchRunner::Mode::kMark, music, setup_batch({0ms, 60s, 0ms}));
    int changed = 0;
    QObject::connect(&dialog, &zef::BatchProgressDialog::fileChanged, [&] { ++changed; });
    dialog.show();
    WaitFor([&] { return changed == 1; });
    QApplication::processEvents();
    Save(&dialog, "batch-running.png");
    sink.under = &dialog;
    sink.names = {"batch-cancel-question.png"};
    sink.answers = {zef::MessageAnswer::No};
    // Raises the cancel question; the sink saves it over the dialog and answers No.
    dialog.RequestCancel();
    WaitFor([&] { return sink.names.isEmpty(); });
    // The rest without waits.
    WaitFor([&] { return !dialog.Running(); }, 1000);
    dialog.FinishNow();
  }
  {
    // A fresh run without pauses, photographed once runFinished has been emitted.
    zef::BatchProgressDialog dialog(zef::BatchRunner::Mode::kMark, music, setup_batch({0ms, 0ms, 0ms}));
    bool finished = false;
    QObject::connect(&dialog, &zef::BatchProgressDialog::runFinished, [&] { finished = true; });
    dialog.show();
    WaitFor([&] { return finished; });
    QApplication::processEvents();
    Save(&dialog, "batch-finished.png");
    // accept() closes the finished dialog without the OK button.
    dialog.accept();
  }
  {
    zef::BatchProgressDialog dialog(zef::BatchRunner::Mode::kDelete, music, setup_batch({0ms, 60s, 0ms}));
    int changed = 0;
    QObject::connect(&dialog, &zef::BatchProgressDialog::fileChanged, [&] { ++changed; });
    dialog.show();
    WaitFor([&] { return changed == 1; });
    QApplication::processEvents();
    Save(&dialog, "batch-deleting.png");
    // Stops the deletion run after its first file, so the copies stay marked for the search
    // dialogs below.
    dialog.FinishNow();
  }

  zef::SearchDialog::Setup search_setup;
  search_setup.session = &fixture.session;
  search_setup.messages = &sink;
  {
    zef::SearchDialog dialog(zef::SearchFileList::Single(music[0]), search_setup);
    dialog.show();
    dialog.findChild<QLineEdit*>("artistBox")->setText("Some Singer");
    // The wait window, caught while the search runs.
    QTimer::singleShot(0, [&] {
      if (auto* wait = dialog.findChild<zef::ServiceWaitWindow*>())
        Save(Over(&dialog, wait), "search-wait.png");
    });
    dialog.Search();
    dialog.ChooseRow(0);
    QApplication::processEvents();
    Save(&dialog, "search-single.png");
    sink.under = &dialog;
    sink.names = {"search-marked.png"};
    // The message box that follows the marking is saved over the dialog as search-marked.png by
    // the sink.
    dialog.MarkWithChosen();
  }
  {
    zef::SearchDialog dialog(zef::SearchFileList::List(music), search_setup);
    dialog.show();
    // Moves on to the next file of the list before searching.
    dialog.ShowNext();
    dialog.findChild<QLineEdit*>("artistBox")->setText("Other Singer");
    dialog.findChild<QLineEdit*>("titleBox")->setText("Other Song");
    dialog.Search();
    dialog.ChooseRow(0);
    QApplication::processEvents();
    Save(&dialog, "search-list.png");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // One or two arguments, the output folder and an optional language bundle; any other count exits
  // with 2.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: lyrics-dialog-shots OUTDIR [LANGUAGE-BUNDLE]\n");
    return 2;
  }
  // The style is applied before any widget is made, so every picture uses it.
  zef::ApplyDesktopStyle(app);
  if (argc == 3 && !zef::Skin::Get().LoadBundle(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "%s: not a language bundle\n", argv[2]);
    return 1;
  }
  out_dir = QString::fromLocal8Bit(argv[1]);
  // mkpath creates every missing folder on the path and also succeeds when the folder already
  // exists.
  QDir().mkpath(out_dir);
  return Run();
}
