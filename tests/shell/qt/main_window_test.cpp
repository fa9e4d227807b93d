// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/main_window.h"

#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "lyrics/model_catalogue.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "platform/qt/shell_panel.h"
#include "platform/qt/single_instance.h"
#include "platform/qt/toggle_button.h"
#include "shell/qt/browser_wiring.h"
#include "shell/qt/status_bar.h"
#include "shell/window_geometry.h"

namespace zef {
namespace {

// A panel that answers the close request only when told to.
class SlowPanel : public ShellPanel {
 public:
  using ShellPanel::ShellPanel;
  // Counts the close requests. The reply waits until Answer() is called, so a test decides when
  // this panel lets the close finish.
  int requests = 0;
  void Answer() { ReplyShutdown(); }

 protected:
  void OnShutdownRequest() override { ++requests; }
};

// Integer midpoint of a rectangle, e.g. left 10 and right 21 give x = 15.
QPoint Centre(const Rect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    QVERIFY(catalogue_.Load(ZEF_SOURCE_DIR "/data/PlayerInfos.ini") > 0);
  }

  // A fresh store for each test, so the values checked after a close were written by that test's
  // window alone.
  void init() {
    settings_ = std::make_unique<MemorySettingsStore>();
    window_ = std::make_unique<MainWindow>(*settings_, catalogue_, messages_, ShellValues{});
  }
  void cleanup() { window_.reset(); }

  // The list's menu greys by what the list holds and selects, on top of
  // what cannot run.
  void theListMenuGreysItsItemsByTheList() {
    // Every feature is provided, so any greying comes from the list facts alone.
    for (Feature f : {Feature::kMusicList, Feature::kBatchDialogs, Feature::kSearchDialog, Feature::kMediaPanel,
                      Feature::kSyncEditor, Feature::kFileOperations})
      window_->ProvideFeature(f);
    MusicList::MenuFacts facts;
    facts.mode = MusicList::Mode::kFolderList;
    facts.rows = 3;
    facts.selected = 1;
    facts.single_music_file = true;
    facts.single_marking_state = 5;  // no block: nothing to delete
    // The lambda captures facts by reference, so changes made below show up at the next
    // PrepareListMenu.
    window_->SetListMenuContext([&] { return ListMenuContextOf(facts); });
    // Collects the enabled flag of each asked id, in the order asked, matching actions by their
    // data. An id missing from the menu makes the list shorter and the comparison fail.
    auto enabled = [&](std::initializer_list<int> commands) {
      QMenu* menu = window_->PrepareListMenu();
      QList<bool> out;
      for (int command : commands) {
        for (QAction* a : menu->actions()) {
          if (!a->isSeparator() && a->data().toInt() == command) out << a->isEnabled();
        }
      }
      return out;
    };
    // Play, Edit, Search, New Folder, Select All, Delete, Rename, Delete Lyrics
    const std::initializer_list<int> items = {32779, 32780, 32804, 32852, 32831, 32799, 32805, 32771};
    QCOMPARE(enabled(items), (QList<bool>{true, true, true, false, true, true, true, false}));
    facts.single_marking_state = 100;
    // Raising the marking state from 5 to 100 turns on Delete Lyrics and nothing else.
    QCOMPARE(enabled(items), (QList<bool>{true, true, true, false, true, true, true, true}));
    facts.selected = 2;
    facts.single_music_file = false;
    // Two rows selected that are not a single music file: Play, Edit and Search go grey, and so
    // does Delete Lyrics.
    QCOMPARE(enabled(items), (QList<bool>{false, false, false, false, true, true, true, false}));
    facts.mode = MusicList::Mode::kDriveList;
    // In the drive list, Delete and Rename also go grey; only Select All is left.
    QCOMPARE(enabled(items), (QList<bool>{false, false, false, false, true, false, false, false}));
    facts.mode = MusicList::Mode::kFolderList;
    facts.rows = facts.selected = 0;
    // An empty folder list with nothing selected leaves only New Folder enabled.
    QCOMPARE(enabled(items), (QList<bool>{false, false, false, true, false, false, false, false}));
  }

  void theStartUpWorkerKeepsTheWindowDisabledUntilTheServiceAnswers() {
    QSignalSpy ready(window_.get(), &MainWindow::BrowserReady);
    window_->Start();
    // The window stays disabled until BrowserReady, which the spy waits up to 10 s for.
    QVERIFY(!window_->isEnabled());
    QVERIFY(ready.wait(10000));
    QVERIFY(window_->isEnabled());
    QVERIFY(window_->ServiceLink().BuiltIn());
    QCOMPARE(window_->Status()->Text(2), QString("Lyrics from the built-in library"));
  }

  void theCloseButtonWaitsForEveryPanel() {
    auto* slow = new SlowPanel(nullptr);
    auto* quick = new ShellPanel(nullptr);
    window_->PlugPanel(PanelSlot::kMediaPanel, slow);
    window_->PlugPanel(PanelSlot::kEditorPanel, quick);
    QCOMPARE(window_->PanelCount(), 3);  // with the information panel
    window_->show();
    QSignalSpy closed(window_.get(), &MainWindow::Closed);

    QTest::mouseClick(window_->Button(3012), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_COMPARE(slow->requests, 1);
    // Processing events lets the other two panels answer before the check that nothing has closed
    // yet.
    QCoreApplication::processEvents();
    QCOMPARE(closed.count(), 0);  // two answers of three
    QVERIFY(!window_->CloseFinished());

    slow->Answer();
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(window_->CloseFinished());

    // The settings are written as the window goes.
    window_.reset();
    QCOMPARE(settings_->ReadString("CurPlayerName", ""), catalogue_.Current().name);
    QCOMPARE(settings_->ReadInt("TreeWith", 0), 257);
    QCOMPARE(settings_->ReadInt("FullScreen", -1), 0);
    QVERIFY(settings_->ReadBinary("WndPos").has_value());
  }

  void theWindowManagersCloseGoesThroughThePanelsToo() {
    auto* slow = new SlowPanel(nullptr);
    window_->PlugPanel(PanelSlot::kMediaPanel, slow);
    window_->show();
    // The first close() only sends the request to the panels; once they have all answered, close()
    // succeeds.
    QVERIFY(!window_->close());  // refused until the panels have answered
    QTRY_COMPARE(slow->requests, 1);
    slow->Answer();
    QTRY_VERIFY(window_->CloseFinished());
    QVERIFY(window_->close());
  }

  void captionButtonsSendTheirIdsAndTheWindowFollows() {
    window_->show();
    const QRect normal = window_->geometry();
    QTest::mouseClick(window_->Button(3011), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_VERIFY(window_->Sizing().FullScreen());
    // 3011 fills the screen's available area and is swapped for 3013, which puts back the geometry
    // from before.
    QCOMPARE(window_->geometry(), window_->screen()->availableGeometry());
    QVERIFY(window_->Button(3013)->isVisible());
    QVERIFY(!window_->Button(3011)->isVisible());

    QTest::mouseClick(window_->Button(3013), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_VERIFY(!window_->Sizing().FullScreen());
    QCOMPARE(window_->geometry(), normal);

    QTest::mouseClick(window_->Button(3010), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_COMPARE(window_->Sizing().SizeState(), kSizeMinimised);
  }

  void commandsOfPartsNotPluggedInAreDisabledWithTheReason() {
    BitmapButton* mark = window_->Button(3000);
    QVERIFY(!mark->isEnabled());
    QVERIFY(mark->toolTip().contains(
        "Not available in this version yet: it needs the music list and batch marking."));
    // 3006 is enabled with no feature provided, whereas 3005 needs the music list.
    QVERIFY(window_->Button(3006)->isEnabled());
    bool ran = false;
    window_->SetCommand(3005, [&ran] { ran = true; });
    window_->ProvideFeature(Feature::kMusicList);
    QVERIFY(window_->Button(3005)->isEnabled());
    window_->show();
    QTest::mouseClick(window_->Button(3005), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_VERIFY(ran);
  }

  void thePreviewButtonShowsThePluggedMediaPanel() {
    auto* media = new ShellPanel(nullptr);
    window_->PlugPanel(PanelSlot::kMediaPanel, media);
    window_->ProvideFeature(Feature::kMediaPanel);
    window_->show();
    QVERIFY(!media->isVisible());
    QTest::mouseClick(window_->Button(3004), Qt::LeftButton, {}, QPoint(9, 9));
    QTRY_VERIFY(media->isVisible());
    QVERIFY(static_cast<ToggleButton*>(window_->Button(3004))->IsOn());
    // A posted kHideMediaPanel hides the panel and also turns the Preview toggle off.
    PostMessage(window_.get(), WindowMessage::kHideMediaPanel);
    QTRY_VERIFY(!media->isVisible());
    QVERIFY(!static_cast<ToggleButton*>(window_->Button(3004))->IsOn());
  }

  void dragsOfTheSplitterAndTheFrame() {
    window_->show();
    const MainWindowLayout& l = window_->Layout();
    QPoint splitter(l.splitter.left, Centre(l.splitter).y());
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, splitter);
    QTest::mouseMove(window_.get(), splitter + QPoint(600, 0));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, splitter + QPoint(600, 0));
    // The press is on the splitter's left edge at half its height. A 600-pixel drag ends at a
    // width of 449, not at the full distance dragged.
    QCOMPARE(window_->TreeWidth(), 449);

    const QRect before = window_->geometry();
    // Pressing two pixels inside the right edge grabs the frame; a 37-pixel drag widens the window
    // by exactly 20.
    const QPoint edge(window_->width() - 2, window_->height() / 2);
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(window_.get(), edge + QPoint(37, 0));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, edge + QPoint(37, 0));
    QCOMPARE(window_->width(), before.width() + 20);
  }

  void aSecondInstanceRaisesTheFirst() {
    const QString key = SingleInstance::KeyFor("zef-manager-test", data_.path());
    SingleInstance first(key);
    // No one is listening on the key yet, so this instance becomes the listener and RaiseOther
    // fails.
    QVERIFY(!first.RaiseOther());  // the first one listens
    connect(&first, &SingleInstance::RaiseRequested, window_.get(), &MainWindow::Raise);
    window_->show();
    window_->showMinimized();
    QTRY_VERIFY(window_->isMinimized());

    SingleInstance second(key);
    // The second instance reaches the first, whose RaiseRequested is connected to Raise, and that
    // restores the minimised window.
    QVERIFY(second.RaiseOther());
    QTRY_VERIFY(!window_->isMinimized());
  }

 private:
  QTemporaryDir data_;
  ModelCatalogue catalogue_;
  RecordingMessageSink messages_;
  std::unique_ptr<MemorySettingsStore> settings_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace zef

QTEST_MAIN(zef::MainWindowTest)
#include "main_window_test.moc"
