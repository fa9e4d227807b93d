// SPDX-License-Identifier: GPL-3.0-or-later
// media-panel-shots: plays a fixture through the media panel (null audio
// output) and saves pictures of it for a person to look at:
//
//   media-panel-shots OUTDIR
//
// stopped.png, playing.png, paused.png, paused-blink.png, error-panel.png,
// error-message.png (the message box the panel asked for, drawn over the
// panel as the user sees it), no-sound-device.png and main-window.png (the
// panel in the main window); the player display preview of a marked song
// for each player model, playing and paused (preview-MODEL-playing.png,
// preview-MODEL-paused.png), no-zef-file.png (a song without lyrics), the
// sync move (sync-move.png, sync-move-done.png with its message) and the
// panel of the tallest display in the main window
// (main-window-MODEL.png).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/memory_settings_store.h"
#include "platform/message_sink.h"
#include "platform/qt/private_event.h"
#include "player/mpv/mpv_player_control.h"
#include "player/qt/media_panel_widget.h"
#include "player/qt/sync_move_controls.h"
#include "shell/qt/desktop_style.h"
#include "shell/qt/main_window.h"

namespace {

QString out_dir;
QWidget* window = nullptr;

void Save(QWidget* widget, const QString& name) {
  QApplication::processEvents();  // pending layouts first
  QString path = out_dir + "/" + name;
  widget->grab().save(path);
  std::printf("%s\n", qPrintable(path));
}

bool WaitFor(const std::function<bool()>& done, int ms = 15000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Shows each message as the desktop does, without waiting for a click: the
// box is drawn over the window and saved; questions are answered no.
class PictureSink : public zef::MessageSink {
 public:
  zef::MessageAnswer Show(std::string_view text, zef::MessageKind kind) override {
    const QMessageBox::Icon icon = kind == zef::MessageKind::Question  ? QMessageBox::Question
                                   : kind == zef::MessageKind::Error   ? QMessageBox::Critical
                                   : kind == zef::MessageKind::Warning ? QMessageBox::Warning
                                                                       : QMessageBox::Information;
    QMessageBox box(icon,
                    QStringLiteral("Halvorn Cantabrix"), QString::fromUtf8(text.data(), text.size()),
                    kind == zef::MessageKind::Question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    window);
    box.show();
    QApplication::processEvents();
    QImage base = window->grab().toImage();
    QImage shot(base.width(), qMax(base.height(), box.height() + 40), QImage::Format_ARGB32_Premultiplied);
    shot.fill(QColor(0x8a, 0x93, 0xa0));
    QPainter p(&shot);
    p.drawImage(0, shot.height() - base.height(), base);
    p.fillRect(shot.rect(), QColor(0, 0, 0, 70));
    p.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box.grab());
    p.end();
    ++count;
    if (kind != zef::MessageKind::Question) {
      QString path = out_dir + "/" + message_picture;
      shot.save(path);
      std::printf("%s\n", qPrintable(path));
    }
    return kind == zef::MessageKind::Question ? zef::MessageAnswer::No : zef::MessageAnswer::Ok;
  }
  int count = 0;
  QString message_picture = QStringLiteral("error-message.png");
};

struct SelectionHost : zef::MediaPanelHost {
  std::string selected;
  std::string SelectedMusicFile() override { return selected; }
};

// Lyrics for the ten seconds of long.ogg: a short line, a line of
// full-width characters, a line longer than any display's row.
constexpr char kLyrics[] =
    "[00:00:50]Ten seconds of a tone\r\n"
    "[00:02:00]\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3 \xB8\xB6\xB9\xD9\xBB\xE7\r\n"
    "[00:04:00]A long line of lyrics that the player cuts into the rows of its small display, "
    "piece by piece\r\n"
    "[00:08:30]The end\r\n";

}  // namespace

int main(int argc, char** argv) {
  qputenv("ZEF_AUDIO_OUTPUT", "null");
  QApplication app(argc, argv);
  zef::ApplyDesktopStyle(app);
  if (argc != 2) {
    std::fprintf(stderr, "usage: media-panel-shots OUTDIR\n");
    return 2;
  }
  out_dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out_dir);
  zef::LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini");

  zef::MpvPlayerControl control;
  PictureSink sink;
  QWidget main;
  window = &main;
  auto* panel = new zef::MediaPanelWidget(control, sink, nullptr, &main);
  auto* layout = new QVBoxLayout(&main);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  main.resize(800, panel->sizeHint().height());
  main.show();
  QApplication::processEvents();
  Save(&main, "stopped.png");

  const std::string data = ZEF_TEST_DATA;
  panel->PlayFile(data + "/ogg/long.ogg");
  WaitFor([&] { return control.CurrentPosition() > 2.3; });
  panel->Panel().OnTickTimer();
  Save(&main, "playing.png");

  panel->Pause();
  WaitFor([&] { return !panel->Panel().Blink(); });
  Save(&main, "paused.png");
  WaitFor([&] { return panel->Panel().Blink(); });
  Save(&main, "paused-blink.png");
  panel->Stop();

  int before = sink.count;
  panel->PlayFile(data + "/mp3/garbage.mp3");
  WaitFor([&] { return sink.count >= before + 2; });
  WaitFor([] { return false; }, 200);
  Save(&main, "error-panel.png");
  delete panel;

  // A machine without sound: ALSA with an empty configuration has no device.
  QTemporaryFile empty;
  empty.open();
  qputenv("ALSA_CONFIG_PATH", empty.fileName().toLocal8Bit());
  zef::MpvPlayerControl silent(zef::MpvPlayerControl::Options{"alsa"});
  panel = new zef::MediaPanelWidget(silent, sink, nullptr, &main);
  layout->addWidget(panel);
  panel->PlayFile(data + "/mp3/id3v2-id3v1.mp3");
  WaitFor([&] { return silent.CurrentPosition() > 0.6; });
  panel->Panel().OnTickTimer();
  Save(&main, "no-sound-device.png");
  delete panel;  // before the control it plays with
  qunsetenv("ALSA_CONFIG_PATH");

  // The player display preview of a marked song, on each model's display.
  QTemporaryDir songs;
  SelectionHost host;
  for (int m = 0; m < zef::ModelCount(); ++m) {
    zef::SelectModel(m);
    const QString name = QString::fromStdString(zef::ModelAt(m)->name);
    const std::string song = songs.filePath(name + ".ogg").toStdString();
    std::filesystem::copy_file(data + "/ogg/long.ogg", song);
    zef::RecordingMessageSink marking;
    if (!zef::MarkFromText(song, kLyrics, "", marking)) {
      std::fprintf(stderr, "%s: not marked\n", song.c_str());
    }
    panel = new zef::MediaPanelWidget(control, sink, &host, &main);
    layout->addWidget(panel);
    QApplication::processEvents();
    main.resize(800, panel->sizeHint().height());
    panel->PlayFile(song);
    WaitFor([&] { return control.CurrentPosition() > 4.35; });
    panel->Panel().OnTickTimer();
    Save(&main, "preview-" + name + "-playing.png");
    panel->Pause();
    WaitFor([&] { return !panel->Panel().Blink(); });
    Save(&main, "preview-" + name + "-paused.png");
    if (m == 0) {
      panel->Stop();
      // The sync move: a value typed, then Later on the selected song.
      host.selected = song;
      panel->SyncMove()->ValueEdit()->setText(QStringLiteral("1.5"));
      Save(&main, "sync-move.png");
      sink.message_picture = QStringLiteral("sync-move-done.png");
      zef::PostMessage(panel, zef::WindowMessage::kButtonClicked, zef::SyncMoveControls::kLaterButton);
      WaitFor([&] { return false; }, 300);
      sink.message_picture = QStringLiteral("error-message.png");
      host.selected.clear();
    }
    delete panel;
  }
  zef::SelectModel(0);

  // A song without lyrics plays on: the display says so.
  panel = new zef::MediaPanelWidget(control, sink, nullptr, &main);
  layout->addWidget(panel);
  QApplication::processEvents();
  main.resize(800, panel->sizeHint().height());
  panel->PlayFile(data + "/ogg/long.ogg");
  WaitFor([&] { return control.CurrentPosition() > 1.3; });
  panel->Panel().OnTickTimer();
  Save(&main, "no-zef-file.png");
  delete panel;

  // In the main window, as the Preview button shows it.
  zef::MemorySettingsStore settings;
  zef::MainWindow shell(settings, zef::Catalogue(), sink, zef::ShellValues{});
  window = &shell;
  auto* plugged = new zef::MediaPanelWidget(control, sink, nullptr);
  shell.PlugPanel(zef::PanelSlot::kMediaPanel, plugged);
  shell.ProvideFeature(zef::Feature::kMediaPanel);
  shell.Start();
  WaitFor([&] { return shell.isEnabled(); });
  zef::PostMessage(&shell, zef::WindowMessage::kShowMediaPanel);
  plugged->PlayFile(data + "/ogg/long.ogg");
  WaitFor([&] { return control.CurrentPosition() > 3.2; });
  plugged->Panel().OnTickTimer();
  Save(&shell, "main-window.png");
  plugged->Stop();

  // The tallest display: the window gives the panel the room it asks for.
  zef::SelectModel(2);
  const std::string tall = songs.filePath("tall.ogg").toStdString();
  std::filesystem::copy_file(data + "/ogg/long.ogg", tall);
  zef::RecordingMessageSink marking;
  zef::MarkFromText(tall, kLyrics, "", marking);
  plugged->PlayFile(tall);
  WaitFor([&] { return control.CurrentPosition() > 4.35; });
  plugged->Panel().OnTickTimer();
  Save(&shell, "main-window-" + QString::fromStdString(zef::ModelAt(2)->name) + ".png");
  delete plugged;
  return 0;
}
