// SPDX-License-Identifier: GPL-3.0-or-later
// The sync editor in the main window: entering with the selected file and
// its checks, the key filter's keys (only while no cell is being edited),
// the locked model chooser, and leaving with the question about unsaved
// lyrics. Playback is a fake control; the music file is a fixture's copy.
#include "shell/qt/editor_wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>
#include <filesystem>

#include "editor/qt/lyric_cell_editor.h"
#include "editor/qt/lyrics_grid.h"
#include "editor/qt/sync_editor_bar.h"
#include "editor/qt/sync_editor_panel.h"
#include "lyrics/model_catalogue.h"
#include "platform/memory_settings_store.h"
#include "platform/qt/toggle_button.h"
#include "player/fake_player_control.h"
#include "player/qt/media_panel_widget.h"
#include "shell/qt/main_window.h"
#include "shell/qt/playback_wiring.h"

namespace zef {

class EditorWiringTest : public QObject {
  Q_OBJECT

 private slots:
  // Setting XDG_DATA_HOME to the temporary directory before anything runs sends data-folder
  // lookups that follow that convention into it. The catalogue has to load at least one model, or
  // no test would have a current model.
  void initTestCase() {
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    QVERIFY(LoadCatalogue(ZEF_SOURCE_DIR "/data/PlayerInfos.ini") > 0);
    // The song lives in the temporary directory too, so whatever the tests write into it goes away
    // with that directory.
    song_ = (data_.path() + "/Song.ogg").toStdString();
  }
  void cleanupTestCase() { FreeCatalogue(); }

  // Each test starts from a fresh copy of the fixture, so lyrics one test writes into the file (as
  // leavingWithUnsavedTimesAsksAndMarksOnYes does) never reach the next test.
  void init() {
    std::filesystem::copy_file(ZEF_TEST_DATA "/ogg/long.ogg", song_,
                               std::filesystem::copy_options::overwrite_existing);
    messages_.messages.clear();
    messages_.answers.clear();
    control_ = std::make_unique<test::FakePlayerControl>();
    host_ = std::make_unique<ManagerPanelHost>();
    window_ = std::make_unique<MainWindow>(settings_, Catalogue(), messages_, ShellValues{});
    host_->Attach(window_.get());
    // PlugEditor takes the media panel that PlugPlayback returns, so the playback wiring has to be
    // plugged first.
    media_ = PlugPlayback(*window_, *control_, messages_, *host_);
    wiring_ = PlugEditor(*window_, *media_, *control_, messages_, settings_, *host_);
    // The lambda returns selected_ as it stands when it is called, so a test can change selected_
    // after setup and the next command sees the new list.
    wiring_->selected_files = [this] { return selected_; };
    window_->ProvideFeature(Feature::kMusicList);
    selected_ = {song_};
    window_->resize(900, 640);
    window_->show();
    // Focus and key clicks on child widgets need a window that is really on screen, so the test
    // waits for the window to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // The window and everything plugged into it go before the host and the fake control it was built
  // over. media_ and wiring_ are not reset here; the next init assigns them again.
  void cleanup() {
    window_.reset();
    host_.reset();
    control_.reset();
  }

  void enteringNeedsOneMusicFileAndShowsTheEditorWithThePlayer() {
    selected_ = {};
    window_->RunCommand(3003);
    QVERIFY(!window_->EditorShown());
    QCOMPARE(Shown(), QStringList{"There is no music file. Please select the music file."});
    QVERIFY(!Toggle(3003)->IsOn());
    // The same path given twice still counts as two selected files, so the check goes by count and
    // not by distinct paths.
    selected_ = {song_, song_};
    window_->RunCommand(32780);
    QCOMPARE(Shown().last(), QString("Please select one at time."));

    selected_ = {song_};
    window_->RunCommand(3003);
    QVERIFY(window_->EditorShown());
    QVERIFY(Toggle(3003)->IsOn());
    QVERIFY(wiring_->Panel()->isVisible());
    QVERIFY(wiring_->Bar()->isVisible());
    QVERIFY(media_->isVisible());
    QVERIFY(!Toggle(3004)->IsOn());  // the Preview button keeps its state
    // Only the file name is shown, not its folder.
    QCOMPARE(wiring_->Panel()->FileLine(), QString("Song.ogg"));
    // The media panel plays the editor's file.
    QCOMPARE(host_->SelectedMusicFile(), song_);

    window_->RunCommand(3003);  // leaves: nothing changed, no question
    QVERIFY(!window_->EditorShown());
    QVERIFY(!wiring_->Panel()->isVisible());
    QVERIFY(!media_->isVisible());
    // These two messages come from the failed entries above. A third message would have been the
    // question about unsaved lyrics.
    QCOMPARE(Shown().size(), 2);
  }

  void keysReachTheEditorOnlyWhileNoCellIsEdited() {
    Enter();
    SyncRows& rows = wiring_->Panel()->Rows();
    // An EditorRow is {time, text, synced}. The three rows start with no time and unsynced.
    rows.Assign({{"", "one", false}, {"", "two", false}, {"", "three", false}});
    Play(1.5);
    LyricsGrid* grid = wiring_->Panel()->Grid();
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key_Space);
    // Space marks the current row at the player's position. At 1.5 seconds it reads 00:01:50:
    // minutes, seconds, then hundredths, so 0.5 s becomes 50.
    QCOMPARE(rows.At(0).time, std::string("00:01:50"));
    QVERIFY(rows.At(0).synced);

    // While a cell is edited, the keys are typed.
    grid->setCurrentIndex(grid->model()->index(1, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(wiring_->EditingCell());
    // While the LyricCellEditor has focus, Space, X and C are typed as text, so none of them
    // marks, plays or pauses.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_X, Qt::Key_C})
      QTest::keyClick(QApplication::focusWidget(), key);
    QVERIFY(qobject_cast<LyricCellEditor*>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(rows.At(1), (EditorRow{"", "two xc", false}));
    QVERIFY(!control_->Called("pause"));

    // C pauses, Ctrl+C copies and leaves the player alone.
    control_->calls.clear();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!control_->Called("pause"));
    QTest::keyClick(grid, Qt::Key_C);
    QVERIFY(control_->Called("pause"));

    // Ctrl+Right jumps by the play offset while active.
    control_->state = kControlPlaying;
    control_->position = 4.0;
    QTest::keyClick(grid, Qt::Key_Right, Qt::ControlModifier);
    // Starting from 4.0 s, the jump asks for 7.0 s, which is 3 seconds ahead. The expected string
    // matches how the fake records the call.
    QVERIFY(control_->Called("position 7.000000"));

    // The numeric pad's plus raises the selected times and goes no further.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
    // One keypad plus takes 00:01:50 to 00:01:70, which adds 20 to the last field.
    QCOMPARE(rows.At(0).time, std::string("00:01:70"));
    QVERIFY(!wiring_->EditingCell());
  }

  void thePlayerModelStaysWhileTheEditorIsShown() {
    Enter();
    // The chooser is found by its object name, so it must keep the name "modelChooser".
    auto* chooser = window_->findChild<QComboBox*>("modelChooser");
    QVERIFY(chooser);
    const int before = chooser->currentIndex();
    QTest::mouseClick(chooser, Qt::LeftButton);
    QCOMPARE(Shown().last(), QString("Cannot change model. Escape the Editor Mode"));
    // Down would normally move a QComboBox to its next item. An unchanged index shows that keys
    // are blocked as well as clicks.
    QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->currentIndex(), before);
  }

  void leavingWithUnsavedTimesAsksAndMarksOnYes() {
    Enter();
    SyncRows& rows = wiring_->Panel()->Rows();
    rows.Assign({{"", "one", false}});
    // Playing at 2.0 s makes the Space below mark row 0 as 00:02:00.
    Play(2.0);
    QTest::keyClick(wiring_->Panel()->Grid(), Qt::Key_Space);
    // The single Yes is the answer to the unsaved-times question.
    messages_.answers = {MessageAnswer::Yes};
    QTest::mouseClick(wiring_->Bar()->Button(SyncEditorBar::kClose), Qt::LeftButton, {}, QPoint(5, 5));
    // QTRY waits because leaving can finish only after the click has returned.
    QTRY_VERIFY(!window_->EditorShown());
    QVERIFY(Shown().contains(
        "Data will loss not marked lyrics on music file.\r\nDo you want to marking Before close"));
    QVERIFY(Shown().contains("Complete"));
    QVERIFY(control_->Called("stop"));

    // Opened again, the line comes back from the file.
    Enter();
    // The row read on entering again has the marked time and synced set, which shows the time was
    // written into the music file.
    QCOMPARE(wiring_->Panel()->Rows().At(0), (EditorRow{"00:02:00", "one", true}));
  }

  void closingTheWindowAsksAboutUnsavedTimesFirst() {
    Enter();
    wiring_->Panel()->Rows().Assign({{"", "one", false}});
    Play(1.0);
    QTest::keyClick(wiring_->Panel()->Grid(), Qt::Key_Space);
    // Answering No lets the close finish without marking, so "Complete" never appears.
    messages_.answers = {MessageAnswer::No};
    window_->BeginClose();
    // BeginClose only starts the close; CloseFinished turns true later, hence the polling.
    QTRY_VERIFY(window_->CloseFinished());
    QVERIFY(Shown().contains(
        "Data will loss not marked lyrics on music file.\r\nDo you want to marking Before close"));
    QVERIFY(!Shown().contains("Complete"));
  }

 private:
  void Enter() {
    // Command 3008 enters the editor with the selection from init, which is the single song.
    window_->RunCommand(3008);
    QVERIFY(window_->EditorShown());
  }
  // X plays the editor's file; the control then reaches `seconds`.
  void Play(double seconds) {
    // The calls are cleared so the "play" check refers to this X press alone.
    control_->calls.clear();
    QTest::keyClick(wiring_->Panel()->Grid(), Qt::Key_X);
    QVERIFY(control_->Called("play"));
    QCOMPARE(control_->file, song_);
    // From here the fake reports playing at `seconds`, and that is the position a later Space
    // marks.
    control_->StartPlaying();
    control_->position = seconds;
  }
  // Returns every message text in the order it was sent, questions included.
  QStringList Shown() const {
    QStringList out;
    for (const auto& m : messages_.messages) out << QString::fromStdString(m.text);
    return out;
  }
  // The casts here are used for ids 3003 and 3004.
  ToggleButton* Toggle(int id) const { return static_cast<ToggleButton*>(window_->Button(id)); }

  // The temporary directory holding the song and the data folder is removed when the test object
  // is destroyed.
  QTemporaryDir data_;
  std::string song_;
  std::vector<std::string> selected_;
  RecordingMessageSink messages_;
  MemorySettingsStore settings_;
  std::unique_ptr<test::FakePlayerControl> control_;
  std::unique_ptr<ManagerPanelHost> host_;
  std::unique_ptr<MainWindow> window_;
  // media_ and wiring_ are raw pointers to objects the test does not own; init refreshes them for
  // each test.
  MediaPanelWidget* media_ = nullptr;
  EditorWiring* wiring_ = nullptr;
};

}  // namespace zef

QTEST_MAIN(zef::EditorWiringTest)
#include "editor_wiring_test.moc"
