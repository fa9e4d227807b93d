// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mpv/mpv_player_control.h"

#include <QElapsedTimer>
#include <QtTest>
#include <vector>

#include "player/mpv/mpv_chime.h"
#include "support/fixtures.h"

namespace zef {
namespace {

using test::Fixture;

// Takes the control's events on this thread, as the media panel does, and
// keeps them with the time they arrived.
class Recorder : public MediaPlayerEvents {
 public:
  struct Event {
    int old_state = 0, new_state = 0;
    double old_position = 0, new_position = 0;
    std::string error;
    double position_then = 0;  // the control's position while the event was handled
    qint64 at_ms = 0;
  };
  explicit Recorder(MpvPlayerControl& control) : control_(control) {
    clock_.start();
    control_.SetEventHandler(this, [this] {
      QMetaObject::invokeMethod(&context_, [this] { control_.DeliverEvents(); }, Qt::QueuedConnection);
    });
  }
  ~Recorder() override { control_.SetEventHandler(nullptr, {}); }

  void OnPlayStateChange(int old_state, int new_state) override {
    states.push_back({old_state, new_state, 0, 0, {}, control_.CurrentPosition(), clock_.elapsed()});
  }
  void OnPositionChange(double old_position, double new_position) override {
    positions.push_back({0, 0, old_position, new_position, {}, control_.CurrentPosition(), clock_.elapsed()});
  }
  void OnPlayError(const std::string& detail) override { errors.push_back({0, 0, 0, 0, detail, 0, clock_.elapsed()}); }

  bool Reached(int state) const {
    for (const Event& e : states) {
      if (e.new_state == state) return true;
    }
    return false;
  }
  void Clear() {
    states.clear();
    positions.clear();
    errors.clear();
  }

  std::vector<Event> states, positions, errors;

 private:
  MpvPlayerControl& control_;
  QObject context_;
  QElapsedTimer clock_;
};

// Generous: a loaded machine may take a while to open a file.
constexpr int kWaitMs = 15000;

}  // namespace

class MpvPlayerControlTest : public QObject {
  Q_OBJECT
 private slots:
  // The machines that run the tests have no sound device.
  void initTestCase() { qputenv("ZEF_AUDIO_OUTPUT", "null"); }

  void playsFromTheStartAndThePositionFollowsTheClock() {
    MpvPlayerControl control;
    Recorder events(control);
    QCOMPARE(control.PlayState(), kControlClosed);
    QVERIFY(!control.Play());  // nothing held
    control.SetFileName(Fixture("ogg/long.ogg"));
    QCOMPARE(control.PlayState(), kControlStopped);
    QVERIFY(control.Play());
    QCOMPARE(control.PlayState(), kControlOpening);
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    // The start is reported while the position is still 0.
    QCOMPARE(events.states.back().position_then, 0.0);
    QVERIFY(control.IsSoundCardEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(control.CurrentPosition() > 0.2, kWaitMs);
    QVERIFY(qAbs(control.Duration() - 10.0) < 0.1);

    double from = control.CurrentPosition();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(1500);
    double advanced = control.CurrentPosition() - from;
    double elapsed = wall.elapsed() / 1000.0;
    // Never ahead of the clock; behind it by no more than a busy machine
    // could make it.
    QVERIFY2(advanced <= elapsed + 0.25 && advanced >= elapsed * 0.5,
             qPrintable(QStringLiteral("advanced %1 s in %2 s").arg(advanced).arg(elapsed)));
    QVERIFY(events.errors.empty());
  }

  void pauseHoldsThePositionAndPlayResumes() {
    MpvPlayerControl control;
    Recorder events(control);
    control.SetFileName(Fixture("ogg/long.ogg"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(control.CurrentPosition() > 0.5, kWaitMs);
    control.Pause();
    QCOMPARE(control.PlayState(), kControlPaused);
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPaused), kWaitMs);
    double held = control.CurrentPosition();
    QTest::qWait(700);
    QVERIFY(qAbs(control.CurrentPosition() - held) < 0.01);
    QVERIFY(control.Play());
    QCOMPARE(control.PlayState(), kControlPlaying);
    QTRY_VERIFY_WITH_TIMEOUT(control.CurrentPosition() > held + 0.2, kWaitMs);
  }

  void seeksLandWithinATenthOfTheirTarget() {
    MpvPlayerControl control;
    Recorder events(control);
    control.SetFileName(Fixture("ogg/long.ogg"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    for (double target : {6.25, 2.0, 8.5}) {
      events.positions.clear();
      control.SetCurrentPosition(target);
      QTRY_VERIFY_WITH_TIMEOUT(!events.positions.empty(), kWaitMs);
      const Recorder::Event& moved = events.positions.back();
      QCOMPARE(moved.new_position, target);
      // Read while the event was handled, just after the seek took effect.
      QVERIFY2(qAbs(moved.position_then - target) <= 0.1,
               qPrintable(QStringLiteral("at %1 for %2").arg(moved.position_then).arg(target)));
      double now = control.CurrentPosition();
      QVERIFY(now >= target - 0.1 && now < target + 2.0);
    }
    // Paused, and before the start: the next Play starts there.
    control.Pause();
    control.SetCurrentPosition(3.0);
    QTRY_VERIFY_WITH_TIMEOUT(!events.positions.empty() && events.positions.back().new_position == 3.0, kWaitMs);
    QVERIFY(qAbs(control.CurrentPosition() - 3.0) <= 0.1);
    control.Stop();
    control.SetCurrentPosition(-4);  // never before the start
    QCOMPARE(control.CurrentPosition(), 0.0);
    control.SetCurrentPosition(5.0);
    QTRY_VERIFY_WITH_TIMEOUT(!events.positions.empty() && events.positions.back().new_position == 5.0, kWaitMs);
    events.Clear();
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying) && !events.positions.empty(), kWaitMs);
    // Started at 0 as far as the handler knows, then moved to 5 s.
    QCOMPARE(events.states.back().position_then, 0.0);
    QVERIFY(events.positions.back().at_ms >= events.states.back().at_ms);
    QVERIFY(qAbs(events.positions.back().position_then - 5.0) <= 0.1);
  }

  void theEndOfTheFileIsReported() {
    MpvPlayerControl control;
    Recorder events(control);
    control.SetFileName(Fixture("mp3/id3v2.mp3"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(events.states.back().new_state == kControlStopped, kWaitMs);
    QCOMPARE(events.states.back().old_state, kControlPlaying);
    QCOMPARE(control.PlayState(), kControlStopped);
    QCOMPARE(control.FileName(), Fixture("mp3/id3v2.mp3"));
    QVERIFY(events.errors.empty());
    // It can be played again.
    QVERIFY(control.Play());
    QTRY_VERIFY_WITH_TIMEOUT(events.states.back().new_state == kControlPlaying, kWaitMs);
  }

  void unplayableFilesReportAnError() {
    MpvPlayerControl control;
    Recorder events(control);
    // A playlist dressed as a music file must not play what it names.
    QTemporaryDir dir;
    QFile list(dir.filePath("list.mp3"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(("#EXTM3U\n" + Fixture("ogg/long.ogg") + "\n").c_str());
    list.close();
    for (const std::string& path :
         {Fixture("mp3/garbage.mp3"), Fixture("ogg/missing.ogg"), list.fileName().toStdString()}) {
      events.Clear();
      control.SetFileName(path);
      QVERIFY(control.Play());
      QTRY_VERIFY_WITH_TIMEOUT(!events.errors.empty(), kWaitMs);
      QCOMPARE(control.PlayState(), kControlStopped);
      QVERIFY(!events.Reached(kControlPlaying));
    }
    // The control goes on playing good files.
    control.SetFileName(Fixture("wma/plain.wma"));
    QVERIFY(control.Play());
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
  }

  void stoppingAndPlayingAnotherFileManyTimes() {
    MpvPlayerControl control;
    Recorder events(control);
    const std::string files[] = {Fixture("ogg/long.ogg"), Fixture("mp3/id3v2.mp3"), Fixture("wma/plain.wma")};
    for (int round = 0; round < 24; ++round) {
      events.Clear();
      control.SetFileName(files[round % 3]);
      QVERIFY(control.Play());
      QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
      if (round % 2 == 0) control.Stop();  // otherwise the next file name stops it
    }
    control.Stop();
    control.SetFileName("");
    QCOMPARE(control.PlayState(), kControlClosed);
    QTest::qWait(50);
    QVERIFY(events.errors.empty());
  }

  void eventsThatAreOvertakenAreNotDelivered() {
    MpvPlayerControl control;
    Recorder events(control);
    control.SetFileName(Fixture("ogg/long.ogg"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    events.Clear();
    // Pause and resume before anything is delivered: nothing to tell.
    control.Pause();
    control.Play();
    QTest::qWait(100);
    QVERIFY(events.states.empty());
    // A stop followed by another file: the handler hears of the new start,
    // never of a stop that no longer holds.
    control.Stop();
    control.SetFileName(Fixture("mp3/id3v2.mp3"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    for (const Recorder::Event& e : events.states) QVERIFY(e.new_state != kControlStopped);
  }

  void eventsGoOnAfterAHandlerRanAModalLoop() {
    // A handler that shows a message box runs a nested event loop while the
    // control delivers; what arrives meanwhile is delivered afterwards.
    struct ModalRecorder : Recorder {
      using Recorder::Recorder;
      MpvPlayerControl* control = nullptr;
      void OnPlayStateChange(int old_state, int new_state) override {
        Recorder::OnPlayStateChange(old_state, new_state);
        if (new_state != kControlPlaying || modal_done) return;
        control->SetCurrentPosition(9.6);
        QEventLoop modal;
        QTimer::singleShot(600, &modal, &QEventLoop::quit);
        modal.exec();
        modal_done = true;
      }
      bool modal_done = false;
    };
    MpvPlayerControl control;
    ModalRecorder events(control);
    events.control = &control;
    control.SetFileName(Fixture("ogg/long.ogg"));
    control.Play();
    QTRY_VERIFY_WITH_TIMEOUT(events.modal_done, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!events.positions.empty(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(events.states.back().new_state == kControlStopped, kWaitMs);
  }

  void withoutASoundDeviceItPlaysSilently() {
    // ALSA with an empty configuration has no device at all, here or on a
    // machine with sound.
    QTemporaryFile empty;
    QVERIFY(empty.open());
    qputenv("ALSA_CONFIG_PATH", empty.fileName().toLocal8Bit());
    MpvPlayerControl control(MpvPlayerControl::Options{"alsa"});
    Recorder events(control);
    control.SetFileName(Fixture("ogg/long.ogg"));
    QVERIFY(control.Play());
    QTRY_VERIFY_WITH_TIMEOUT(events.Reached(kControlPlaying), kWaitMs);
    QVERIFY(!control.IsSoundCardEnabled());
    QVERIFY(events.errors.empty());
    QTRY_VERIFY_WITH_TIMEOUT(control.CurrentPosition() > 0.3, kWaitMs);
    qunsetenv("ALSA_CONFIG_PATH");
  }

  void theChimeStartsAndAMissingFileStaysSilent() {
    QString wav = QStringLiteral(ZEF_BIN_DIR "/ding.wav");
    QVERIFY(QFile::exists(wav));
    MpvChime chime(wav.toStdString(), "null");
    chime.Play();
    chime.Play();
    QCOMPARE(chime.Started(), 2);
    MpvChime missing("/nonexistent/ding.wav", "null");
    missing.Play();
    QCOMPARE(missing.Started(), 0);
  }
};

}  // namespace zef

QTEST_GUILESS_MAIN(zef::MpvPlayerControlTest)
#include "mpv_player_control_test.moc"
