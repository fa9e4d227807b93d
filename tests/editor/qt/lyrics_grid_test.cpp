// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics grid with real key and mouse events: typing into cells, the
// lyric editor's Enter, Alt+Enter, Shift+Enter and Escape, the time editor's
// arrows and bounds, the clipboard, Delete and the menus' states.
#include "editor/qt/lyrics_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

#include "editor/editor_row.h"
#include "editor/qt/lyric_cell_editor.h"
#include "editor/qt/lyrics_grid_model.h"
#include "editor/qt/time_cell_editor.h"
#include "editor/sync_rows.h"

namespace zef {

// init and cleanup run around every slot, so each case starts with fresh rows and a fresh grid.
class LyricsGridTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The grid is built on *rows_, so the rows must outlive it; cleanup therefore resets the grid
    // first. The grid is also given a callable that returns 20.
    rows_ = std::make_unique<SyncRows>();
    grid_ = std::make_unique<LyricsGrid>(*rows_, [] { return 20; });
    grid_->resize(520, 260);
    grid_->show();
    // The test waits until the window is exposed, so that the viewport height and the cells'
    // visualRect are real before the cases measure or click them.
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    grid_->setFocus();
  }
  void cleanup() {
    grid_.reset();
    rows_.reset();
  }

  void theGridIsAlwaysFullOfRowsToTypeInto() {
    // The grid keeps at least two more rows than fit in the viewport. QTRY waits because the
    // filling may happen later in the event loop.
    const int fit = grid_->viewport()->height() / LyricsGrid::kRowHeight;
    QTRY_VERIFY(rows_->Count() >= fit + 2);
    QCOMPARE(grid_->columnWidth(0), LyricsGrid::kMarkWidth);
    QCOMPARE(grid_->columnWidth(1), LyricsGrid::kTimeWidth);
    QCOMPARE(grid_->rowHeight(0), LyricsGrid::kRowHeight);
    QCOMPARE(grid_->model()->headerData(1, Qt::Horizontal).toString(), QString("Position"));
    QCOMPARE(grid_->model()->headerData(2, Qt::Horizontal).toString(), QString("Lyrics"));
    // Deleting rows fills the grid up again.
    grid_->setCurrentIndex(Index(0, 2));
    // Rows 0 to 5 are deleted from the lyric column, and the count returns to what it was because
    // the grid fills itself up again.
    grid_->selectionModel()->select(QItemSelection(Index(0, 2), Index(5, 2)), QItemSelectionModel::Select);
    const int before = rows_->Count();
    grid_->RunCommand(LyricsGrid::kDeleteRow);
    QTRY_COMPARE(rows_->Count(), before);
  }

  void newRowsPutTheFocusOnTheFirstLyric() {
    grid_->setCurrentIndex(Index(2, 0));
    rows_->PutTypedLines({"a", "b"});
    QTRY_COMPARE(grid_->currentIndex(), Index(0, 2));
  }

  // A printable key opens the lyric editor and replaces the old text. Enter stores the typed text,
  // and a typed lyric leaves the row unsynced.
  void typingReplacesTheCellAndEnterStoresIt() {
    rows_->Assign({{"", "old text", false}, {}});
    grid_->setCurrentIndex(Index(0, 2));
    Type("Hi");
    QVERIFY(grid_->EditingCell());
    Type(" there");
    QTest::keyClick(Editor(), Qt::Key_Return);
    QVERIFY(!grid_->EditingCell());
    QCOMPARE(rows_->At(0).lyric, std::string("Hi there"));
    QVERIFY(!rows_->At(0).synced);

    // Enter edits with the caret at the end; Escape restores the text.
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    QVERIFY(grid_->EditingCell());
    QTest::keyClicks(Editor(), "!!");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    QVERIFY(!grid_->EditingCell());
    QCOMPARE(rows_->At(0).lyric, std::string("Hi there"));

    // Backspace takes the last character away.
    QTest::keyClick(grid_.get(), Qt::Key_Backspace);
    QTest::keyClick(Editor(), Qt::Key_Return);
    QCOMPARE(rows_->At(0).lyric, std::string("Hi ther"));
  }

  // Alt+Enter adds a line inside the cell, up to kMaxLines. Past that limit it adds no line, so
  // "seven" runs on after "six". The lines are stored with kBreakMark between them, and the grid
  // shows each break as " ↵ ".
  void altEnterMakesLinesUpToSixAndShiftEnterSplitsTheCell() {
    rows_->Assign({{"00:01:00", "one", true}, {"00:02:00", "after", true}});
    grid_->setCurrentIndex(Index(0, 2));
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    for (const char* line : {"two", "three", "four", "five", "six", "seven"}) {
      QTest::keyClick(Editor(), Qt::Key_Return, Qt::AltModifier);
      QTest::keyClicks(Editor(), line);
    }
    QCOMPARE(Editor()->blockCount(), LyricCellEditor::kMaxLines);
    QTest::keyClick(Editor(), Qt::Key_Return);
    const std::string mark(kBreakMark);
    QCOMPARE(rows_->At(0).lyric,
             "one" + mark + "two" + mark + "three" + mark + "four" + mark + "five" + mark + "sixseven");
    QVERIFY(grid_->model()->data(Index(0, 2)).toString().startsWith(QString::fromUtf8("one \u21B5 two")));

    // Shift+Enter: the text after the caret goes into a new row below.
    rows_->SetLyric(0, "hello world");
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    // Six Left presses put the caret before " world" in "hello world". Shift+Enter then leaves row
    // 0 with its time and synced flag and puts " world" into a new unsynced row without a time;
    // the old row 1 moves down to row 2.
    for (int i = 0; i < 6; ++i) QTest::keyClick(Editor(), Qt::Key_Left);
    QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
    QVERIFY(!grid_->EditingCell());
    QCOMPARE(rows_->At(0), (EditorRow{"00:01:00", "hello", true}));
    QCOMPARE(rows_->At(1), (EditorRow{"", " world", false}));
    QCOMPARE(rows_->At(2).lyric, std::string("after"));
    QCOMPARE(grid_->currentIndex(), Index(1, 2));
    QVERIFY(grid_->hasFocus());
  }

  // The time editor ignores typed digits. One step here is 20 hundredths: 00:01:30 goes to
  // 00:01:10, five more steps are held at the row above (00:01:00), Up gives 00:01:20, PageUp is
  // held at the row below (00:02:00), and Down leaves 00:01:80.
  void theTimeEditorTakesNoKeysAndStopsAtItsNeighbours() {
    rows_->Assign({{"00:01:00", "a", true}, {"00:01:30", "b", true}, {"00:02:00", "c", true}, {}});
    grid_->setCurrentIndex(Index(1, 1));
    // A typed character opens no time editor; Enter does.
    Type("5");
    QVERIFY(!grid_->EditingCell());
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    auto* editor = qobject_cast<TimeCellEditor*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, "99");
    QCOMPARE(editor->Text(), QString("00:01:30"));
    editor->stepBy(-1);
    QCOMPARE(editor->Text(), QString("00:01:10"));
    editor->stepBy(-5);  // never before the row above
    QCOMPARE(editor->Text(), QString("00:01:00"));
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_PageUp);  // ten steps: held at the row below
    QCOMPARE(editor->Text(), QString("00:02:00"));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid_->EditingCell());
    QCOMPARE(rows_->At(1), (EditorRow{"00:01:80", "b", true}));

    // An empty time cell opens no editor at all.
    grid_->setCurrentIndex(Index(3, 1));
    QTest::keyClick(grid_.get(), Qt::Key_Return);
    QVERIFY(!grid_->EditingCell());
  }

  void doubleClicksPlayFromATimeAndEditALyric() {
    rows_->Assign({{"00:01:00", "a", true}, {"", "b", false}});
    // A double click on a time emits playFromRow with that row's index. On a row without a time it
    // emits nothing, and a double click on a lyric opens its editor.
    QSignalSpy play(grid_.get(), &LyricsGrid::playFromRow);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(Index(0, 1)).center());
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.at(0).at(0).toInt(), 0);
    QVERIFY(!grid_->EditingCell());
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(Index(1, 1)).center());
    QCOMPARE(play.count(), 1);  // no time: nothing
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, grid_->visualRect(Index(1, 2)).center());
    QVERIFY(grid_->EditingCell());
  }

  // Clearing a time with Delete also unsyncs its row, while clearing a lyric keeps the row's time
  // and its synced flag.
  void deleteClearsCellsAndAClearedTimeUnsyncsItsRow() {
    rows_->Assign({{"00:01:00", "a", true}, {"00:02:00", "b", true}});
    grid_->setCurrentIndex(Index(0, 1));
    QTest::keyClick(grid_.get(), Qt::Key_Delete);
    QCOMPARE(rows_->At(0), (EditorRow{"", "a", false}));
    grid_->setCurrentIndex(Index(1, 2));
    grid_->RunCommand(LyricsGrid::kClearLyric);
    QCOMPARE(rows_->At(1), (EditorRow{"00:02:00", "", true}));
  }

  void theMenusCommandsFollowTheFocusedCell() {
    rows_->Assign({{"00:01:00", "a", true}, {}});
    // All four time commands are disabled on an empty time, and on a set time kDecreaseTime is
    // carried out by emitting decreaseTime.
    grid_->setCurrentIndex(Index(1, 1));  // an empty time
    for (int command : {LyricsGrid::kEditTime, LyricsGrid::kDecreaseTime, LyricsGrid::kIncreaseTime,
                        LyricsGrid::kClearTime}) {
      QVERIFY2(!grid_->CommandEnabled(command), qPrintable(QString::number(command)));
    }
    grid_->setCurrentIndex(Index(0, 1));
    QVERIFY(grid_->CommandEnabled(LyricsGrid::kDecreaseTime));
    QSignalSpy lower(grid_.get(), &LyricsGrid::decreaseTime);
    grid_->RunCommand(LyricsGrid::kDecreaseTime);
    QCOMPARE(lower.count(), 1);

    // On an empty lyric, Cut and Copy are disabled, but Insert row is enabled and adds an empty
    // row at the current row, leaving row 0 as it was.
    grid_->setCurrentIndex(Index(1, 2));  // an empty lyric
    QVERIFY(!grid_->CommandEnabled(LyricsGrid::kCut));
    QVERIFY(!grid_->CommandEnabled(LyricsGrid::kCopy));
    QVERIFY(grid_->CommandEnabled(LyricsGrid::kInsertRow));
    grid_->RunCommand(LyricsGrid::kInsertRow);
    QCOMPARE(rows_->At(2).time, std::string());
    QCOMPARE(rows_->At(0).lyric, std::string("a"));
    QCOMPARE(rows_->At(1).lyric, std::string());
  }

  void cellsGoThroughTheClipboardAsTabSeparatedText() {
    rows_->Assign({{"00:01:00", "first", true}, {"00:02:00", "second", true}, {}, {}, {}});
    grid_->setCurrentIndex(Index(0, 1));
    grid_->selectionModel()->select(QItemSelection(Index(0, 1), Index(1, 2)), QItemSelectionModel::Select);
    QTest::keyClick(grid_.get(), Qt::Key_C, Qt::ControlModifier);
    // Copy joins cells with a tab and rows with "\n", with no break after the last row.
    QCOMPARE(QApplication::clipboard()->text(), QString("00:01:00\tfirst\n00:02:00\tsecond"));

    grid_->setCurrentIndex(Index(3, 1));
    QTest::keyClick(grid_.get(), Qt::Key_V, Qt::ControlModifier);
    // Pasted times are typed text: the rows stay unsynced.
    QCOMPARE(rows_->At(3), (EditorRow{"00:01:00", "first", false}));
    QCOMPARE(rows_->At(4), (EditorRow{"00:02:00", "second", false}));

    grid_->setCurrentIndex(Index(0, 1));
    grid_->selectionModel()->select(Index(0, 1), QItemSelectionModel::ClearAndSelect);
    // Cutting a single time cell copies just that time and clears it, which unsyncs its row.
    QTest::keyClick(grid_.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(rows_->At(0), (EditorRow{"", "first", false}));
    QCOMPARE(QApplication::clipboard()->text(), QString("00:01:00"));
  }

  void aTimeTypedByHandThatIsNoTimeIsShownAsSuch() {
    rows_->Assign({{"1:02:03", "a", true}});
    // "1:02:03" has one-digit minutes and is not the editor form, so its tooltip says it counts as
    // 00:00:00 and the cell gets its own foreground colour. A proper time removes that colour.
    QVERIFY(grid_->model()->data(Index(0, 1), Qt::ToolTipRole).toString().contains("counts as 00:00:00"));
    QVERIFY(grid_->model()->data(Index(0, 1), Qt::ForegroundRole).isValid());
    rows_->SetTimeText(0, "01:02:03");
    QVERIFY(!grid_->model()->data(Index(0, 1), Qt::ForegroundRole).isValid());
  }

 private:
  QModelIndex Index(int row, int column) const { return grid_->model()->index(row, column); }
  // The lyric editor being typed into (closed ones wait for deletion).
  static LyricCellEditor* Editor() { return qobject_cast<LyricCellEditor*>(QApplication::focusWidget()); }
  // Real key presses where the keyboard focus is, one after the other.
  static void Type(const QString& text) {
    // toLatin1 is enough for the ASCII text these cases type.
    for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }

  // Declared before grid_, so rows_ is destroyed after the grid, even without the resets in
  // cleanup.
  std::unique_ptr<SyncRows> rows_;
  std::unique_ptr<LyricsGrid> grid_;
};

}  // namespace zef

QTEST_MAIN(zef::LyricsGridTest)
#include "lyrics_grid_test.moc"
