// SPDX-License-Identifier: GPL-3.0-or-later
// media-panel-shots: plays a fixture through the media panel (null audio
// output) and saves pictures of it for a person to look at:
//
//   media-panel-shots OUTDIR
//
// stopped.png, playing.png, paused.png, paused-blink.png, error-panel.png,
// error-message.png (the message box the panel asked for, drawn over the
// panel as the user sees it), no-sound-device.png and main-window.png (the
// panel in the main window).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "player/mpv/mpv_player_control.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/private_event.h"
#include "player/qt/media_panel_widget.h"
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
      QString path = out_dir + "/error-message.png";
      shot.save(path);
      std::printf("%s\n", qPrintable(path));
    }
    return kind == zef::MessageKind::Question ? zef::MessageAnswer::No : zef::MessageAnswer::Ok;
  }
  int count = 0;
};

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
  delete plugged;
  return 0;
}
