// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/playback_wiring.h"

#include <QtTest>

#include "lyrics/model_catalogue.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/toggle_button.h"
#include "player/fake_player_control.h"
#include "player/qt/media_panel_widget.h"
#include "shell/qt/main_window.h"

namespace zef {

class PlaybackWiringTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    QVERIFY(catalogue_.Load(ZEF_SOURCE_DIR "/data/PlayerInfos.ini") > 0);
  }

  void init() {
    control_ = std::make_unique<test::FakePlayerControl>();
    host_ = std::make_unique<ManagerPanelHost>();
    window_ = std::make_unique<MainWindow>(settings_, catalogue_, messages_, ShellValues{});
    host_->Attach(window_.get());
    // PlugPlayback plugs the media panel into the window and returns it.
    panel_ = PlugPlayback(*window_, *control_, messages_, *host_);
    window_->resize(900, 640);
    window_->show();
  }
  void cleanup() {
    window_.reset();
    host_.reset();
    control_.reset();
  }

  void thePreviewButtonShowsThePanelAtTheHeightItAsksFor() {
    BitmapButton* preview = window_->Button(3004);
    QVERIFY(preview->isEnabled());
    QVERIFY(!panel_->isVisible());
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_VERIFY(panel_->isVisible());
    // The shown panel takes exactly the height its sizeHint asks for.
    QCOMPARE(panel_->height(), panel_->sizeHint().height());

    // A taller display later: the window lays itself out again.
    auto* display = new QWidget;
    display->setFixedSize(180, 160);
    // A display with a fixed height of 160 raises the panel's size hint, and the window follows
    // without a new show.
    panel_->SetPreviewDisplay(display);
    QTRY_COMPARE(panel_->height(), panel_->sizeHint().height());
    QVERIFY(panel_->height() >= 160);
    // The list ends 4 pixels above the media panel once the layout is redone.
    QCOMPARE(window_->Layout().list.bottom, window_->Layout().media_panel.top - 4);

    // Command 32778 hides the panel and also turns the Preview toggle off.
    window_->RunCommand(32778);  // "Preview..." hides it again
    QTRY_VERIFY(!panel_->isVisible());
    QVERIFY(!static_cast<ToggleButton*>(preview)->IsOn());
  }

  void listPlayShowsThePanelAndPlaysTheSelectedFile() {
    window_->ProvideFeature(Feature::kMusicList);
    // The host reports the fixture file as selected, and command 32779 shows the panel and plays
    // that file.
    host_->selected_file = [] { return std::string(ZEF_TEST_DATA "/ogg/long.ogg"); };
    window_->RunCommand(32779);
    QTRY_VERIFY(panel_->isVisible());
    QCOMPARE(control_->file, std::string(ZEF_TEST_DATA "/ogg/long.ogg"));
    QVERIFY(control_->Called("play"));
    QVERIFY(window_->MediaPanelShown());
  }

 private:
  QTemporaryDir data_;
  ModelCatalogue catalogue_;
  RecordingMessageSink messages_;
  MemorySettingsStore settings_;
  std::unique_ptr<test::FakePlayerControl> control_;
  std::unique_ptr<ManagerPanelHost> host_;
  std::unique_ptr<MainWindow> window_;
  MediaPanelWidget* panel_ = nullptr;
};

}  // namespace zef

QTEST_MAIN(zef::PlaybackWiringTest)
#include "playback_wiring_test.moc"
