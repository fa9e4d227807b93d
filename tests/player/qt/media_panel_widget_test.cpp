// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/media_panel_widget.h"

#include <QSlider>
#include <QtTest>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "player/chime.h"
#include "player/mpv/mpv_player_control.h"
#include "player/player_messages.h"
#include "support/fixtures.h"

namespace zef {
namespace {

using test::Fixture;

// The main window around the panel: it keeps the private messages it gets.
class MainWindowStandIn : public QWidget {
 public:
  // The type number of each private event, in the order the events arrived;
  // messagesToTheMainWindow compares the whole list.
  std::vector<int> messages;

 protected:
  bool event(QEvent* e) override {
    // Types from QEvent::User up are recorded and accepted by returning true, so they stop here;
    // every other event goes to QWidget as usual.
    if (e->type() >= QEvent::User) {
      messages.push_back(e->type());
      return true;
    }
    return QWidget::event(e);
  }
};

// The panel asks for the file to play through SelectedMusicFile, so tests set selected before Play
// or the play button.
struct SelectionHost : MediaPanelHost {
  std::string selected;
  std::string SelectedMusicFile() override { return selected; }
};

// Counts chimes instead of sounding them, so a test can check that a step chimed or stayed quiet.
struct CountingChime : Chime {
  int played = 0;
  void Play() override { ++played; }
};

// Upper bound for each QTRY wait on real playback through the mpv control.
constexpr int kWaitMs = 15000;

}  // namespace

class MediaPanelWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // Set before init makes any MpvPlayerControl, so playback needs no sound device.
    qputenv("ZEF_AUDIO_OUTPUT", "null");
    QVERIFY(LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini") > 0);
  }

  void init() {
    main_ = std::make_unique<MainWindowStandIn>();
    control_ = std::make_unique<MpvPlayerControl>();
    sink_ = std::make_unique<RecordingMessageSink>();
    panel_ = new MediaPanelWidget(*control_, *sink_, &host_, main_.get());
    main_->resize(800, 140);
    panel_->resize(800, 140);
    main_->show();
    chime_.played = 0;
    // SetChime returns the chime in use before, which cleanup puts back.
    previous_chime_ = SetChime(&chime_);
  }
  void cleanup() {
    SetChime(previous_chime_);
    main_.reset();  // the panel with it
    control_.reset();
  }

  void buttonsPlayPauseAndStop() {
    host_.selected = Fixture("ogg/long.ogg");
    QSlider* position = panel_->PositionSliderWidget();
    QVERIFY(!position->isEnabled());
    PostMessage(panel_, WindowMessage::kButtonClicked, MediaPanelWidget::kPlayButton);
    // The total shows once the length is known: long.ogg lasts ten seconds, so the slider runs
    // from 0 to 10.
    QTRY_VERIFY_WITH_TIMEOUT(panel_->TimeText().endsWith("/00:10"), kWaitMs);
    QVERIFY(panel_->ButtonOn(MediaPanelWidget::kPlayButton));
    QVERIFY(position->isEnabled());
    QCOMPARE(position->maximum(), 10);
    QCOMPARE(panel_->InformationText(), QStringLiteral("Ten Seconds \u2014 The Artist"));
    QTRY_VERIFY_WITH_TIMEOUT(panel_->TimeText() == "00:01/00:10", kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(position->value() == 1, kWaitMs);

    PostMessage(panel_, WindowMessage::kButtonClicked, MediaPanelWidget::kPauseButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel_->ButtonOn(MediaPanelWidget::kPauseButton), kWaitMs);
    QVERIFY(!panel_->ButtonOn(MediaPanelWidget::kPlayButton));
    // The position blinks: hidden, then shown again.
    QTRY_VERIFY_WITH_TIMEOUT(panel_->TimeText() == "     /00:10", kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(panel_->TimeText().startsWith("00:0"), kWaitMs);

    PostMessage(panel_, WindowMessage::kButtonClicked, MediaPanelWidget::kStopButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel_->TimeText() == "00:00/00:00", kWaitMs);
    QVERIFY(!position->isEnabled());
    QVERIFY(!panel_->ButtonOn(MediaPanelWidget::kPauseButton));
    QCOMPARE(control_->PlayState(), kControlClosed);
    QCOMPARE(chime_.played, 0);
    // Only the question about marking a file without lyrics.
    QCOMPARE(sink_->messages.size(), size_t{1});
    QCOMPARE(sink_->messages[0].text, std::string(kMsgAskMarkFirst));
  }

  void anUnplayableFileIsReportedAndTheNextOnePlays() {
    host_.selected = Fixture("mp3/garbage.mp3");
    panel_->Play();
    // The failure report is the second message; the question about marking comes first.
    QTRY_VERIFY_WITH_TIMEOUT(sink_->messages.size() >= 2, kWaitMs);
    QCOMPARE(sink_->messages[1].text, std::string(kMsgAbnormal));
    QVERIFY(!panel_->ButtonOn(MediaPanelWidget::kPlayButton));
    QCOMPARE(control_->PlayState(), kControlClosed);

    // A new PlayFile after the failure must start as usual, so no failed state is left behind.
    panel_->PlayFile(Fixture("wma/plain.wma"));
    QTRY_VERIFY_WITH_TIMEOUT(panel_->Panel().IsActive(), kWaitMs);
    QVERIFY(panel_->ButtonOn(MediaPanelWidget::kPlayButton));
  }

  void theEndOfTheFileResetsThePanel() {
    panel_->PlayFile(Fixture("ogg/plain.ogg"));
    QTRY_VERIFY_WITH_TIMEOUT(panel_->Panel().IsActive(), kWaitMs);
    // plain.ogg ends within the wait; at its end the panel goes inactive and the control closes
    // the file.
    QTRY_VERIFY_WITH_TIMEOUT(!panel_->Panel().IsActive() && control_->PlayState() == kControlClosed, kWaitMs);
    QCOMPARE(panel_->TimeText(), QStringLiteral("00:00/00:00"));
    QVERIFY(!panel_->ButtonOn(MediaPanelWidget::kPlayButton));
    QVERIFY(!panel_->PositionSliderWidget()->isEnabled());
  }

  void clickingThePositionSliderSeeks() {
    panel_->PlayFile(Fixture("ogg/long.ogg"));
    QSlider* position = panel_->PositionSliderWidget();
    QTRY_VERIFY_WITH_TIMEOUT(position->isEnabled() && position->maximum() == 10, kWaitMs);
    // A click at 8/10 of the width aims at about 8 s of the ten; the bounds below leave room for
    // the handle's offset and for playing on after the seek.
    QTest::mouseClick(position, Qt::LeftButton, {}, QPoint(position->width() * 8 / 10, position->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(control_->CurrentPosition() > 6.5, kWaitMs);
    QVERIFY(control_->CurrentPosition() < 9.9);
  }

  void aClickOnTheDisabledSliderChimes() {
    QSlider* position = panel_->PositionSliderWidget();
    QVERIFY(!position->isEnabled());
    QTest::mouseClick(position, Qt::LeftButton, {}, position->rect().center());
    // With nothing playing the slider is disabled, and one click gives exactly one chime.
    QCOMPARE(chime_.played, 1);
  }

  void theVolumeSliderStartsHalfWay() {
    QCOMPARE(panel_->VolumeSliderWidget()->value(), kVolumeSliderStart);
    QCOMPARE(panel_->VolumeSliderWidget()->maximum(), kVolumeSliderMax);
  }

  void moreButtonsReportTheirClicks() {
    // 4005 is the id the button is made with; otherButtonClicked carries it back.
    auto* more = new BitmapButton(4005, nullptr);
    more->setFixedSize(34, 34);
    panel_->AddButtonRowWidget(more);
    // AddButtonRowWidget gives the button to the panel as its parent, which then owns it.
    QCOMPARE(more->parentWidget(), panel_);
    QSignalSpy clicked(panel_, &MediaPanelWidget::otherButtonClicked);
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 4005);
    QCOMPARE(chime_.played, 0);
  }

  void messagesToTheMainWindow() {
    panel_->RequestShow();
    panel_->RequestHide();
    panel_->PlayFile(Fixture("ogg/long.ogg"));
    QTRY_VERIFY_WITH_TIMEOUT(panel_->Panel().IsActive(), kWaitMs);
    PostMessage(panel_, WindowMessage::kShutdownRequest);
    QTRY_VERIFY_WITH_TIMEOUT(main_->messages.size() == 3, kWaitMs);
    // Three messages, in the order of the three steps above: the show request, the hide request,
    // then the one the shutdown request sends up.
    QCOMPARE(main_->messages, (std::vector<int>{0x6BD, 0x6BC, 0x4CF}));
    // The shutdown request also closes the playing file, without a chime.
    QCOMPARE(control_->PlayState(), kControlClosed);
    QCOMPARE(chime_.played, 0);
  }

 private:
  std::unique_ptr<MainWindowStandIn> main_;
  std::unique_ptr<MpvPlayerControl> control_;
  std::unique_ptr<RecordingMessageSink> sink_;
  MediaPanelWidget* panel_ = nullptr;
  SelectionHost host_;
  CountingChime chime_;
  Chime* previous_chime_ = nullptr;
};

}  // namespace zef

QTEST_MAIN(zef::MediaPanelWidgetTest)
#include "media_panel_widget_test.moc"
