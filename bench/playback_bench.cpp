// SPDX-License-Identifier: GPL-3.0-or-later
// zef-playback-bench: the media panel over libmpv, measured the way a user
// meets it. Not a test: it prints figures.
//
//   zef-playback-bench [RUNS]
//
// For each run the panel plays the ten-second fixture for about two
// seconds and stops. Measured:
// - play to first position: from the Play command to the moment the panel
//   shows the playing file's position (its time text and slider);
//   the first run of the program also starts libmpv, and is shown apart;
// - lag: at every tick, mpv's audio clock ("audio-pts") read once the
//   panel has drawn the position, minus the position it drew; and the
//   intervals between ticks (the shown position is that old at most);
// - seek: from SetCurrentPosition to the position change event.
// Sound goes to ZEF_AUDIO_OUTPUT when set, otherwise to mpv's null output.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "player/chime.h"
#include "player/mpv/mpv_chime.h"
#include "player/mpv/mpv_player_control.h"
#include "player/qt/media_panel_widget.h"
#include "player/qt/preview_display_widget.h"

namespace {

QElapsedTimer wall;
double Now() { return wall.nsecsElapsed() / 1e6; }

// The preview's place: sees every tick with the position the panel drew.
class TickProbe : public zef::Preview {
 public:
  TickProbe(zef::MpvPlayerControl& control, zef::PreviewDisplay& display, zef::MessageSink& sink)
      : Preview(display, sink), control_(control) {}
  void Tick(double position, int32_t duration_cs, bool blink) override {
    Preview::Tick(position, duration_cs, blink);
    double at = Now();
    if (first_tick < 0) first_tick = at;
    if (last_tick >= 0) intervals.push_back(at - last_tick);
    last_tick = at;
    // Read mpv's clock once the panel has finished drawing this tick (a
    // seek asked for in between makes the pair meaningless).
    QTimer::singleShot(0, [this, position, at] {
      if (seek_asked >= at) return;
      if (auto clock = control_.AudioClock(); clock && *clock > 0.2) lags.push_back((*clock - position) * 1000);
    });
  }
  void OnPositionChange(double position) override {
    Preview::OnPositionChange(position);
    moved = Now();
  }
  void Restart() {
    first_tick = -1;
    last_tick = -1;
    moved = -1;
  }
  double first_tick = -1, last_tick = -1, moved = -1, seek_asked = -1;
  std::vector<double> intervals, lags;

 private:
  zef::MpvPlayerControl& control_;
};

void Wait(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Report(const char* what, std::vector<double> v, const char* goal) {
  if (v.empty()) {
    std::printf("%-34s no samples\n", what);
    return;
  }
  std::sort(v.begin(), v.end());
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
  std::printf("%-34s median %7.2f ms  p95 %7.2f ms  max %7.2f ms  (n=%zu)  %s\n", what, at(0.5), at(0.95), v.back(),
              v.size(), goal);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("ZEF_AUDIO_OUTPUT")) qputenv("ZEF_AUDIO_OUTPUT", "null");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  zef::LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini");
  const std::string file = ZEF_TEST_DATA "/ogg/long.ogg";
  wall.start();

  // Made at start-up, as the program makes it.
  zef::MpvChime chime(ZEF_BIN_DIR "/ding.wav", qgetenv("ZEF_AUDIO_OUTPUT").toStdString());
  zef::MpvPlayerControl control;
  zef::RecordingMessageSink sink;  // questions are answered no
  zef::MediaPanelWidget panel(control, sink);
  TickProbe probe(control, *panel.PreviewPicture(), sink);
  panel.SetPreview(probe);
  panel.resize(800, panel.sizeHint().height());
  panel.show();

  std::vector<double> first_shown, seeks;
  double very_first = -1;
  for (int run = 0; run < runs; ++run) {
    probe.Restart();
    double shown = -1;
    auto connection = QObject::connect(&panel, &zef::MediaPanelWidget::stateChanged, [&] {
      if (shown < 0 && panel.TimeText() == "00:00/00:10") shown = Now();
    });
    double start = Now();
    panel.PlayFile(file);
    Wait([&] { return probe.first_tick >= 0; }, 10000);
    QObject::disconnect(connection);
    if (shown >= 0) (run == 0 ? very_first : first_shown.emplace_back()) = shown - start;
    Wait([] { return false; }, 1200);

    // A seek while playing (as the sync editor asks for one), timed to the
    // control's position change event.
    int target_cs = 500 + 100 * (run % 3);
    double asked = Now();
    probe.seek_asked = asked;
    panel.Panel().SeekTo(target_cs);
    Wait([&] { return probe.moved >= asked; }, 5000);
    if (probe.moved >= asked) seeks.push_back(probe.moved - asked);
    Wait([] { return false; }, 800);
    panel.Stop();
    Wait([] { return false; }, 100);
  }

  std::printf("zef-playback-bench: %d runs of %s, audio output %s\n", runs, file.c_str(),
              qgetenv("ZEF_AUDIO_OUTPUT").constData());
  std::printf("%-34s %7.2f ms (starts libmpv)  (goal: at most 150 ms)\n", "first play to first position", very_first);
  Report("play to first position shown", first_shown, "(goal: at most 150 ms)");
  Report("lag of the position shown", probe.lags, "(goal: at most 50 ms)");
  Report("interval between ticks", probe.intervals, "(the position shown ages this much)");
  Report("seek to position change event", seeks, "");

  double before = Now();
  chime.Play();
  double first = Now() - before;
  before = Now();
  chime.Play();
  std::printf("%-34s first %.2f ms, then %.2f ms\n", "chime call returns after", first,
              Now() - before);
  return 0;
}
