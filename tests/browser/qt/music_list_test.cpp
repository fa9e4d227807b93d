// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/music_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>

#include "browser/qt/drag_payload.h"
#include "music_folder.h"
#include "support/temp_dir.h"

namespace zef {

// Qt Test fixture. initTestCase builds one music folder that the test slots share, and each slot
// makes its own MusicList and lists that folder again.
class MusicListTest : public QObject {
  Q_OBJECT

  test::TempDir dir_;
  // Path of the shared folder. It ends in "/", so entry names can be appended directly and
  // compared with the paths the list reports.
  std::string music_;

  // Reads the display text of one column from every row of the list's model, top to bottom, so a
  // test can compare a whole column as one QStringList in the order shown.
  QStringList Column(const MusicList& list, int column) {
    QStringList out;
    for (int r = 0; r < list.Model()->rowCount(); ++r) {
      out << list.Model()->data(list.Model()->index(r, column), Qt::DisplayRole).toString();
    }
    return out;
  }
  // Lists a folder and waits up to 10 seconds for listingFinished. The spy exists before
  // ListFolder is called, so a signal emitted during the call is still caught. Returns false on a
  // timeout; otherwise it returns the signal's first argument, which the tests treat as success.
  bool List(MusicList& list, const std::string& folder) {
    QSignalSpy done(&list, &MusicList::listingFinished);
    list.ListFolder(folder);
    if (!done.wait(10000)) return false;
    // The outer front() is the first emission, and the inner front() is that emission's first
    // argument.
    return done.front().front().toBool();
  }

 private slots:
  void initTestCase() {
    // The trailing "/" puts music_ in the same form as the path that pathShown carries, as the
    // first slot compares.
    music_ = dir_.Path("Music") + "/";
    test::MakeMusicFolder(music_);
  }
  // Frees the catalogue that MakeMusicFolder loaded, once after all slots. Listings read it for
  // the MODEL1 label in column 1.
  void cleanupTestCase() { FreeCatalogue(); }

  // Folders come first, then files by name. The hidden .cache folder and notes.txt do not appear.
  // Column 1 shows the marking model or NO. Column 3 shows the play time, with VBR in front of it
  // or DRM in its place.
  void listsFoldersFirstThenMusicFilesWithTheirSummaries() {
    MusicList list;
    QSignalSpy path(&list, &MusicList::pathShown);
    QVERIFY(List(list, music_));
    QCOMPARE(list.ListMode(), MusicList::Mode::kFolderList);
    QCOMPARE(Column(list, 0),
             QStringList({"Albums", "Live Recordings", "Chirp.mp3", "Marked Song.mp3", "Morning Song.wma",
                          "Padded Title.mp3", "Protected.mp3", "Rain.ogg"}));
    // Folder rows have empty text in every summary column.
    QCOMPARE(Column(list, 1), QStringList({"", "", "NO", "MODEL1", "NO", "NO", "NO", "NO"}));
    QCOMPARE(Column(list, 3), QStringList({"", "", "VBR, 00:02", "00:01", "00:01", "00:01", "DRM", "00:01"}));
    QCOMPARE(list.Model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Size"));
    // pathShown fires once for the listing and carries the listed folder's path.
    QCOMPARE(path.size(), 1);
    QCOMPARE(path.front().front().toString(), QString::fromStdString(music_));
    // The first row is selected, so the commands always have one.
    QCOMPARE(list.SelectedRows(), std::vector<int>{0});
  }

  // Two clicks on the Size header sort ascending and then descending. The two folders stay in the
  // first two rows both times.
  void headerClicksSortBySizeAndKeepFoldersOnTop() {
    MusicList list;
    // Wide enough that the Size section lies inside the header viewport, so the computed click
    // point falls on it.
    list.resize(600, 300);
    QVERIFY(List(list, music_));
    list.SelectNames({"Rain.ogg"});
    // The click point is 10 pixels past the Size section's left edge and 5 pixels down, which is
    // inside that section.
    const int x = list.header()->sectionViewportPosition(2) + 10;
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    // Three files tie at 13 KB, so only the texts are compared, not which of those files comes
    // first.
    QCOMPARE(Column(list, 2), QStringList({"", "", "5 KB", "9 KB", "13 KB", "13 KB", "13 KB", "16 KB"}));
    QCOMPARE(list.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QCOMPARE(Column(list, 2), QStringList({"", "", "16 KB", "13 KB", "13 KB", "13 KB", "9 KB", "5 KB"}));
    QCOMPARE(list.header()->sortIndicatorSection(), 2);
    // The selection follows its row.
    QCOMPARE(list.SelectedPaths(), std::vector<std::string>{music_ + "Rain.ogg"});
    // A new listing keeps the column and its direction.
    QVERIFY(List(list, music_));
    // Row 2 is the first file after the two folders. Finding 16 KB there shows that the descending
    // size order survived the new listing.
    QCOMPARE(Column(list, 2).at(2), QString("16 KB"));
  }

  // Selecting the WMA file emits statusTexts with three texts: bitrate, singer and song, taken
  // from its tag.
  void selectionFillsTheStatusBar() {
    MusicList list;
    QVERIFY(List(list, music_));
    QSignalSpy status(&list, &MusicList::statusTexts);
    list.SelectNames({"Morning Song.wma"});
    // QTRY_VERIFY polls the event loop, because the status may arrive only after events are
    // processed.
    QTRY_VERIFY(!status.isEmpty());
    QCOMPARE(status.back().at(0).toString(), QString("Bitrate: 32Kbps"));
    QCOMPARE(status.back().at(1).toString(), QString("Singer: The Examples"));
    QCOMPARE(status.back().at(2).toString(), QString("Song: Morning Song"));
    QCOMPARE(list.SelectedPath(), music_ + "Morning Song.wma");
    // Nothing selected: the status clears and row 0 is selected again.
    status.clear();
    list.clearSelection();
    // Row 0 is selected again only after events run, hence the polling compare.
    QTRY_COMPARE(list.SelectedRows(), std::vector<int>{0});
  }

  // RefreshPath rereads the row of one file. After the refresh, column 1 of the marked song shows
  // a line count where the first listing showed MODEL1, and column 4 holds its bitrate and time.
  void rowRefreshShowsTheModelLabel() {
    MusicList list;
    QVERIFY(List(list, music_));
    list.RefreshPath(music_ + "Marked Song.mp3");
    int row = list.Model()->FindRow("Marked Song.mp3");
    QCOMPARE(list.Model()->Row(row).columns[1], std::string("3 LINES"));
    QCOMPARE(list.Model()->Row(row).columns[4], std::string("64 Kbps, 00:01"));
    QCOMPARE(list.Model()->Row(row).columns[3], std::string("00:01"));
  }

  // Each key press emits at most one commandRequested, in order. Delete and Ctrl+D both give
  // kDelete, Shift+Delete gives kDeletePermanently, Ctrl+N gives kNewFolder, F5 gives kRelist and
  // Tab gives kFocusTree.
  void keysBecomeCommands() {
    MusicList list;
    QVERIFY(List(list, music_));
    QSignalSpy commands(&list, &MusicList::commandRequested);
    QSignalSpy opened(&list, &MusicList::openRequested);
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all eight rows, the two folders included.
    QCOMPARE(list.SelectedCount(), 8);
    QTest::keyClick(&list, Qt::Key_Delete);
    QTest::keyClick(&list, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(&list, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_F5);
    QTest::keyClick(&list, Qt::Key_Tab);
    QList<MusicList::Command> got;
    // Each spy entry is the argument list of one emission. Its first item holds the Command, which
    // QVariant can carry only because of the metatype declared below the namespace.
    for (const auto& c : commands) got << c.front().value<MusicList::Command>();
    QCOMPARE(got, (QList<MusicList::Command>{MusicList::Command::kDelete, MusicList::Command::kDelete,
                                             MusicList::Command::kDeletePermanently,
                                             MusicList::Command::kNewFolder, MusicList::Command::kRelist,
                                             MusicList::Command::kFocusTree}));
    // Return on a folder emits openRequested with that folder's path, ending in "/".
    list.SelectNames({"Albums"});
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front().front().value<std::string>(), music_ + "Albums/");
    // Enter on one music file opens its search; on several files nothing.
    QSignalSpy activated(&list, &MusicList::musicFileActivated);
    list.SelectNames({"Rain.ogg", "Chirp.mp3"});
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(activated.size(), 0);
    list.SelectNames({"Rain.ogg"});
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.front().front().value<std::string>(), music_ + "Rain.ogg");
  }

  // A context menu event goes to an application event filter that claims it. Only when no filter
  // takes it does the list emit contextMenuWanted.
  void theContextMenuGoesToAWindowThatFiltersItOrToTheSignal() {
    // A window that shows its own menu by filtering the list's context menu
    // events, as the main window does.
    struct MenuFilter : QObject {
      // The only widget whose context menu events this filter claims. Events for any other object
      // pass through.
      QWidget* list = nullptr;
      int menus = 0;
      bool eventFilter(QObject* watched, QEvent* e) override {
        // Returning true consumes the event, so the list never handles it.
        if (e->type() != QEvent::ContextMenu || watched != list) return false;
        ++menus;
        return true;
      }
    };
    MusicList list;
    list.resize(400, 300);
    list.show();
    QVERIFY(List(list, music_));
    QSignalSpy wanted(&list, &MusicList::contextMenuWanted);
    // A mouse context menu at point (20, 10) of the viewport, with its global position mapped from
    // the same viewport.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(20, 10),
                            list.viewport()->mapToGlobal(QPoint(20, 10)));
    // With no filter installed, the list handles the event itself and emits contextMenuWanted
    // once.
    QApplication::sendEvent(list.viewport(), &right);
    QCOMPARE(wanted.size(), 1);
    MenuFilter filter;
    filter.list = &list;
    // Installed on the application, so the filter sees events for every object before they reach
    // their target.
    qApp->installEventFilter(&filter);
    QApplication::sendEvent(list.viewport(), &right);
    // The Menu key produces a second context menu event, which the filter also catches. That makes
    // two menus and no further signal.
    QTest::keyClick(&list, Qt::Key_Menu);
    // Removed before the filter, a local object, is destroyed at the end of the slot.
    qApp->removeEventFilter(&filter);
    QCOMPARE(filter.menus, 2);
    QCOMPARE(wanted.size(), 1);
  }

  // A failed listing makes listingFinished carry false, and LastError holds the errno. The
  // expected codes are ENOENT for a missing folder and ENOTDIR for a file given as a folder.
  void foldersThatCannotBeListedFail() {
    MusicList list;
    QVERIFY(!List(list, dir_.Path("missing/")));
    QCOMPARE(list.LastError(), ENOENT);
    QVERIFY(!List(list, music_ + "Rain.ogg/"));
    QCOMPARE(list.LastError(), ENOTDIR);
  }

  // Column 2 shows the drive's total size. 5000 bytes reads 4.89 KB, the same text
  // DiskSizeText(5000, false) gives in the size tests.
  void driveListShowsSizesAndKinds() {
    MusicList list;
    DriveEntry d;
    d.drive_text = "(/media/stick)";
    d.label = "STICK";
    d.kind_text = "Removable Disk";
    d.root = "/media/stick/";
    d.total_size = 5000;
    d.free_space = 1000;
    list.ShowDriveList({d});
    QCOMPARE(list.ListMode(), MusicList::Mode::kDriveList);
    // Column 0 joins drive_text and label with one space.
    QCOMPARE(Column(list, 0), QStringList({"(/media/stick) STICK"}));
    QCOMPARE(Column(list, 2), QStringList({"4.89 KB"}));
    QCOMPARE(list.Model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Free Space"));
    // The row's path is the drive's root, including its trailing slash.
    QCOMPARE(list.Model()->PathOf(0), std::string("/media/stick/"));
    // In drive list mode SelectedPath is empty.
    QVERIFY(list.SelectedPath().empty());  // only files of the folder list are "selected paths"
  }

  void dragDataCarriesExactBytes() {
    MusicList list;
    // A file name with raw high bytes. Any conversion of the name through text would show up in
    // the byte comparisons below.
    std::string odd = "caf\xe9 \xff.mp3";
    test::TempDir other;
    other.Write(odd, "x");
    // other.Folder() ends in "/", since the expected paths below are Folder() with the name
    // appended directly.
    QVERIFY(List(list, other.Folder()));
    list.SelectAll();
    // The model builds drag data from the selected rows. The unique_ptr owns the returned
    // QMimeData.
    std::unique_ptr<QMimeData> mime(list.Model()->mimeData(list.selectionModel()->selectedRows()));
    auto payload = DragPayload::FromMime(mime.get());
    QVERIFY(payload.has_value());
    QCOMPARE(payload->source, DragSource::kListRows);
    QCOMPARE(payload->items.size(), size_t{1});
    QCOMPARE(payload->items[0].path, other.Folder() + odd);
    // Other programs get a uri-list; reading it back gives the same bytes.
    QCOMPARE(DroppedLocalPaths(mime.get()), std::vector<std::string>{other.Folder() + odd});
    QMimeData foreign;
    // Expected handling of this uri-list: the comment line is skipped, %20 is decoded, the file
    // URL of another host and the http URL are dropped, a localhost file URL is accepted, and the
    // trailing slash of a folder is removed.
    foreign.setData("text/uri-list",
                    "# a comment\r\nfile:///tmp/a%20b.mp3\r\nfile://elsewhere/x.mp3\r\n"
                    "http://host/y.mp3\r\nfile://localhost/tmp/c/\r\n");
    QCOMPARE(DroppedLocalPaths(&foreign), (std::vector<std::string>{"/tmp/a b.mp3", "/tmp/c"}));
  }
};

}  // namespace zef

Q_DECLARE_METATYPE(zef::MusicList::Command)
Q_DECLARE_METATYPE(std::string)

QTEST_MAIN(zef::MusicListTest)
#include "music_list_test.moc"
