// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/browser.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>

#include "browser/qt/drag_payload.h"
#include "browser/qt/file_operation_dialog.h"
#include "browser/qt/user_messages.h"
#include "browser_window.h"
#include "music_folder.h"
#include "platform/qt/private_event.h"
#include "support/temp_dir.h"

namespace zef {

namespace fs = std::filesystem;

// The browser in its plain window over a fresh music folder; the user's
// answers come from a queue (yes when it is empty) and every message is kept.
class BrowserTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::TempDir> dir_;
  // Declared after dir_, so on destruction the window goes before the temporary folder; cleanup
  // also resets them explicitly in that order.
  std::unique_ptr<BrowserWindow> window_;
  std::string music_;
  // Every text and icon passed to the UserMessages handler, in the order shown.
  std::vector<std::pair<std::string, UserMessages::Icon>> messages_;
  // Queued answers, taken from the front; once it is empty every question is answered yes.
  std::vector<bool> answers_;

  MusicList* List() { return window_->List(); }
  FolderTree* Tree() { return window_->Tree(); }
  Browser* Browse() { return window_->Browse(); }

  // True once the list has finished, shows the folder and the tree's current path matches it; it
  // gives up after 10 seconds.
  bool WaitListed(const std::string& folder) {
    return QTest::qWaitFor(
        [&] {
          return !List()->IsListing() && List()->ListedFolder() == folder && Tree()->CurrentPath() == folder;
        },
        10000);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const MusicListRow& r : List()->Model()->Rows()) names.push_back(r.Name());
    return names;
  }
  bool Listed(const std::string& name) {
    auto n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
  }
  // Types into the open in-place editor and ends the edit with Enter.
  void TypeIntoEditor(QAbstractItemView* view, const QString& text) {
    // QVERIFY returns from this void helper on failure, so no keys are typed when no editor is
    // open.
    QLineEdit* editor = OpenEditor(view);
    QVERIFY(editor);
    editor->clear();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the committed edit reach the browser before the caller checks the file system.
    QCoreApplication::processEvents();
  }
  // The tree item of a sub-folder of the listed folder (the tree reads the
  // listed folder's sub-folders when it opens).
  QModelIndex Child(const std::string& name) {
    // Expanding makes the tree read the current item's sub-folders, without which ChildNamed could
    // not find a child.
    Tree()->expand(Tree()->CurrentItem());
    return Tree()->Model()->ChildNamed(Tree()->CurrentItem(), name);
  }
  static QLineEdit* OpenEditor(QAbstractItemView* view) {
    // The first visible line edit among the view's children is taken to be the in-place editor;
    // hidden leftovers are skipped.
    for (QLineEdit* e : view->findChildren<QLineEdit*>()) {
      if (e->isVisible()) return e;
    }
    return nullptr;
  }
  // True while an in-place editor is open in the view.
  static bool Editing(QAbstractItemView* view) { return OpenEditor(view) != nullptr; }
  // An empty string when no message has been shown, so comparisons need no separate check.
  std::string LastMessage() { return messages_.empty() ? std::string() : messages_.back().first; }

 private slots:
  // Runs before each test: a fresh music folder, empty message and answer queues, a new window,
  // and a wait until the folder is listed.
  void init() {
    dir_ = std::make_unique<test::TempDir>();
    music_ = dir_->Path("Music") + "/";
    test::MakeMusicFolder(music_);
    messages_.clear();
    answers_.clear();
    // Records each message, then answers from the queue.
    UserMessages::SetHandler([this](const std::string& text, UserMessages::Icon icon) {
      messages_.emplace_back(text, icon);
      if (answers_.empty()) return true;
      bool a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
    // Zero delay shows operation dialogs at once, so a test's drop or delete does not wait on a
    // timer.
    FileOperationDialog::SetShowDelay(0);
    window_ = std::make_unique<BrowserWindow>();
    window_->show();
    Browse()->Start(music_);
    QVERIFY(WaitListed(music_));
  }
  // The window goes first so nothing in it touches the folder after removal. Both handlers are
  // cleared because they capture this test object or a test's locals.
  void cleanup() {
    window_.reset();
    UserMessages::SetHandler({});
    FileOperationDialog::SetCollisionHandler({});
    dir_.reset();
    FreeCatalogue();
  }

  void startListsTheWorkPathAndShowsIt() {
    QCOMPARE(window_->Address()->text(), QString::fromStdString(music_));
    QCOMPARE(Browse()->WorkPath(), music_);
    // The tree's current item is the listed folder itself, shown by its plain name.
    QCOMPARE(Tree()->Model()->NameOf(Tree()->CurrentItem()), std::string("Music"));
    // Hidden folders are not in the tree.
    QVERIFY(Child("Albums").isValid());
    // A folder whose name starts with a dot gets no tree item.
    QVERIFY(!Child(".cache").isValid());
    // The list's selection reaches the status bar through the browser.
    List()->SelectNames({"Morning Song.wma"});
    // The status texts arrive through a signal after the selection changes, so this polls instead
    // of checking at once.
    QTRY_COMPARE(window_->StatusPart(1)->text(), QString("Singer: The Examples"));
    QCOMPARE(window_->StatusPart(0)->text(), QString("Bitrate: 32Kbps"));
  }

  void aNewFolderInTheListIsNamedInPlace() {
    List()->setFocus();
    // Ctrl+N creates the folder on disk immediately, under the first free name, before any editing
    // starts.
    QTest::keyClick(List(), Qt::Key_N, Qt::ControlModifier);
    QVERIFY(fs::is_directory(music_ + "New Folder"));
    // The in-place editor opens afterwards, on the new row.
    QTRY_VERIFY(Editing(List()));
    TypeIntoEditor(List(), "Keepers");
    QTRY_VERIFY(fs::is_directory(music_ + "Keepers"));
    // The edit renames the folder just made instead of creating a second one.
    QVERIFY(!fs::exists(music_ + "New Folder"));
    QVERIFY(Listed("Keepers"));
    QVERIFY(Child("Keepers").isValid());
    // A second new folder in the same place gets the next name.
    Browse()->NewFolderInList();
    QVERIFY(fs::is_directory(music_ + "New Folder"));
    // Escape leaves "New Folder" as it is, so the next creation has to take "New Folder(1)".
    QTest::keyClick(OpenEditor(List()), Qt::Key_Escape);
    Browse()->NewFolderInList();
    QVERIFY(fs::is_directory(music_ + "New Folder(1)"));
  }

  void renameRulesRefuseBadNames() {
    const int row = List()->Model()->FindRow("Rain.ogg");
    List()->EditRow(row);
    TypeIntoEditor(List(), "Rain?.ogg");
    // A name with a letter that is not allowed is refused with one message, and the file keeps its
    // name.
    QTRY_COMPARE(messages_.size(), size_t{1});
    QVERIFY(messages_[0].first.starts_with("The following letters are not valid to file name.\r\n"));
    QVERIFY(fs::exists(music_ + "Rain.ogg"));
    QVERIFY(Listed("Rain.ogg"));
    // Empty: asked for a name, and the editor opens again.
    List()->EditRow(row);
    // An empty name asks for a name and opens the editor again, which the next steps reuse.
    TypeIntoEditor(List(), "");
    QTRY_COMPARE(LastMessage(), std::string("Type valid file name."));
    QTRY_VERIFY(Editing(List()));
    // Taken: refused, nothing replaced.
    TypeIntoEditor(List(), "Chirp.mp3");
    // The first 45 characters cover the fixed start of the refusal, including the start of its
    // reason line.
    QTRY_COMPARE(LastMessage().substr(0, 45), std::string("'Rain.ogg' Failed to rename the file:\r\nA file"));
    QVERIFY(fs::exists(music_ + "Rain.ogg"));
    // Chirp.mp3 keeps its size from the music folder fixture, so it was not overwritten by the
    // rename.
    QCOMPARE(fs::file_size(music_ + "Chirp.mp3"), uintmax_t{15852});
    // A good name.
    List()->EditRow(row);
    TypeIntoEditor(List(), "Rain at Night.ogg");
    QTRY_VERIFY(fs::exists(music_ + "Rain at Night.ogg"));
    QVERIFY(Listed("Rain at Night.ogg"));
  }

  void aFileDraggedOntoAFolderRowMovesAfterTheQuestion() {
    DragPayload payload{DragSource::kListRows, {{music_ + "Rain.ogg", false}}};
    std::unique_ptr<QMimeData> mime(payload.ToMime());
    // Dropping on a folder row moves the items into that folder, after one question.
    Browse()->DropOnList(mime.get(), List()->Model()->FindRow("Albums"));
    QCOMPARE(messages_.size(), size_t{1});
    QCOMPARE(messages_[0].first, std::string("Do you want to move. 1 item(s) to Albums ?"));
    QVERIFY(fs::exists(music_ + "Albums/Rain.ogg"));
    QVERIFY(!fs::exists(music_ + "Rain.ogg"));
    QTRY_VERIFY(!Listed("Rain.ogg"));  // listed again through 0x603
    // Answered no: nothing moves.
    answers_ = {false};
    payload.items = {{music_ + "Chirp.mp3", false}};
    mime.reset(payload.ToMime());
    Browse()->DropOnList(mime.get(), List()->Model()->FindRow("Albums"));
    QVERIFY(fs::exists(music_ + "Chirp.mp3"));
  }

  void aFolderDroppedIntoItsOwnSubfolderIsRefused() {
    DragPayload payload{DragSource::kTreeFolder, {{music_ + "Albums", true}}};
    std::unique_ptr<QMimeData> mime(payload.ToMime());
    QModelIndex morning = Tree()->Model()->FindPath(music_ + "Albums/Morning/");
    QVERIFY(morning.isValid());
    Browse()->DropOnTree(mime.get(), morning);
    QVERIFY(messages_.empty());  // onto its own sub-folder in the tree: cancelled without a word
    QVERIFY(fs::exists(music_ + "Albums/Morning/Track 01.mp3"));
    // From the list: rows onto a tree item inside one of them.
    payload = {DragSource::kListRows, {{music_ + "Albums", true}}};
    mime.reset(payload.ToMime());
    Browse()->DropOnTree(mime.get(), morning);
    QCOMPARE(LastMessage(),
             std::string("Cannot move item. Destination folder is subfolder of original folder"));
    QCOMPARE(messages_.back().second, UserMessages::Icon::kStop);
    QVERIFY(fs::exists(music_ + "Albums/Morning/Track 01.mp3"));
  }

  void filesFromAnotherProgramKeepTheirNames() {
    test::TempDir other;
    // The name's bytes are not valid UTF-8; the drop must keep them byte for byte.
    const std::string odd = "Caf\xe9 \xff.mp3";
    other.Write(odd, "not quite music");
    QMimeData mime;
    QByteArray bytes(other.Path(odd).c_str());
    // Percent-encoding every byte except '/' carries the raw bytes through the text/uri-list
    // format.
    mime.setData("text/uri-list", "file://" + bytes.toPercentEncoding("/") + "\r\n");
    // Row -1 is a drop on empty list space, which copies into the listed folder; a drop from
    // another program asks no question.
    Browse()->DropOnList(&mime, -1);
    QVERIFY(messages_.empty());  // no question
    QVERIFY(fs::exists(music_ + odd));
    QTRY_VERIFY(Listed(odd));
    // Onto a tree item that is no longer a folder: refused.
    QModelIndex albums = Child("Albums");
    fs::remove_all(music_ + "Albums");
    other.Write("x.mp3", "x");
    mime.setData("text/uri-list", QByteArray("file://") + other.Path("x.mp3").c_str() + "\r\n");
    Browse()->DropOnTree(&mime, albums);
    QCOMPARE(LastMessage(), std::string("Failed to copy the file.\r\nThis directory is invalid."));
    // The refused copy leaves the source in place.
    QVERIFY(fs::exists(other.Path("x.mp3")));
  }

  void collisionsAreAskedAndNothingIsReplacedUnasked() {
    // Makes Rain.ogg collide at the target, with different content that shows whether it was
    // replaced.
    dir_->Write("Music/Albums/Rain.ogg", "older");
    std::vector<Collision> asked;
    // Every collision is recorded and answered skip, so any replacement would have to happen
    // without asking.
    FileOperationDialog::SetCollisionHandler([&](const Collision& c) {
      asked.push_back(c);
      return CollisionAnswer::kSkip;
    });
    DragPayload payload{DragSource::kListRows, {{music_ + "Rain.ogg", false}, {music_ + "Chirp.mp3", false}}};
    std::unique_ptr<QMimeData> mime(payload.ToMime());
    Browse()->DropOnList(mime.get(), List()->Model()->FindRow("Albums"));
    // Only Rain.ogg collides; Chirp.mp3 has no counterpart in Albums.
    QCOMPARE(asked.size(), size_t{1});
    QCOMPARE(asked[0].target, music_ + "Albums/Rain.ogg");
    QCOMPARE(dir_->Read("Music/Albums/Rain.ogg"), std::string("older"));
    // The skipped file stays at its source, while the other item still goes to the target.
    QVERIFY(fs::exists(music_ + "Rain.ogg"));
    QVERIFY(fs::exists(music_ + "Albums/Chirp.mp3"));
  }

  void deleteGoesToTheTrash() {
    const std::string data_home = dir_->Path("share");
    fs::create_directories(data_home);
    // Points the user's Trash into the temporary folder.
    qputenv("XDG_DATA_HOME", QByteArray(data_home.c_str()));
    List()->SelectNames({"Chirp.mp3", "Live Recordings"});
    List()->setFocus();
    // One question covers both selected items.
    QTest::keyClick(List(), Qt::Key_Delete);
    QCOMPARE(messages_.size(), size_t{1});
    QCOMPARE(messages_[0].first, std::string("Do you want to move these 2 items to the Trash?"));
    QVERIFY(!fs::exists(music_ + "Chirp.mp3"));
    QVERIFY(fs::exists(data_home + "/Trash/files/Chirp.mp3"));
    QVERIFY(fs::is_directory(data_home + "/Trash/files/Live Recordings"));
    // The trashed folder's tree item goes too, not only its list row.
    QVERIFY(!Child("Live Recordings").isValid());
    QTRY_VERIFY(!Listed("Chirp.mp3"));
    // Shift+Delete deletes for good, after its own question; "no" keeps it.
    List()->SelectNames({"Rain.ogg"});
    answers_ = {false};
    // The queued no answers the permanent-delete question, so the file stays.
    QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(LastMessage(),
             std::string("Do you want to delete 'Rain.ogg' permanently?\r\nIt cannot be brought back."));
    QVERIFY(fs::exists(music_ + "Rain.ogg"));
    // The queue is empty now, so the same keys get a yes and the file is gone without reaching the
    // Trash.
    QTest::keyClick(List(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!fs::exists(music_ + "Rain.ogg"));
    QVERIFY(!fs::exists(data_home + "/Trash/files/Rain.ogg"));
    qunsetenv("XDG_DATA_HOME");
  }

  void treeRenameAndDeleteKeepTheListInStep() {
    QModelIndex albums = Child("Albums");
    Tree()->setFocus();
    Tree()->SelectItem(albums);
    // F2 opens the in-place editor on the selected tree item.
    QTest::keyClick(Tree(), Qt::Key_F2);
    QTRY_VERIFY(Editing(Tree()));
    TypeIntoEditor(Tree(), "");
    // An empty folder name is refused with its own message, and the editor opens again.
    QTRY_COMPARE(LastMessage(), std::string("Specify a valid folder name."));
    QTRY_VERIFY(Editing(Tree()));
    TypeIntoEditor(Tree(), "Records");
    QTRY_VERIFY(fs::is_directory(music_ + "Records"));
    // Renaming the selected folder makes both the tree and the list follow it under its new name.
    QTRY_VERIFY(WaitListed(music_ + "Records/"));
    // Delete it from the tree: the list goes back to its parent. This Trash
    // cannot take it (its place is taken by a file), so the user is asked
    // whether to delete it for good.
    fs::create_directories(dir_->Path("share"));
    // A plain file named "Trash" blocks the Trash folder there.
    dir_->Write("share/Trash", "in the way");
    qputenv("XDG_DATA_HOME", QByteArray(dir_->Path("share").c_str()));
    // Answers yes and then no to the first two questions; after that the queue is empty and every
    // question gets yes, so the second Delete goes through.
    answers_ = {true, false};
    QTest::keyClick(Tree(), Qt::Key_Delete);
    QCOMPARE(LastMessage(), std::string("'Records' cannot be moved to the Trash of its volume.\r\n"
                                        "Do you want to delete it permanently?"));
    QVERIFY(fs::exists(music_ + "Records"));
    QTest::keyClick(Tree(), Qt::Key_Delete);
    QVERIFY(!fs::exists(music_ + "Records"));
    // With the folder gone, the list goes back to the parent.
    QVERIFY(WaitListed(music_));
    QVERIFY(!Listed("Records"));
    qunsetenv("XDG_DATA_HOME");
  }

  void aFolderThatVanishedReturnsToTheListedOne() {
    // The item is taken while the folder still exists; selecting it afterwards finds nothing on
    // disk.
    QModelIndex live = Child("Live Recordings");
    fs::remove_all(music_ + "Live Recordings");
    Tree()->SelectItem(live);
    QTRY_VERIFY(!messages_.empty());
    QCOMPARE(messages_[0].first.substr(0, 12), std::string("The folder '"));
    QVERIFY(WaitListed(music_));
    // One message only: going back to the listed folder raises no second one.
    QCOMPARE(messages_.size(), size_t{1});
  }

  void openingAFolderRowThatIsGoneSaysSoAndListsAgain() {
    fs::remove_all(music_ + "Albums");
    List()->setFocus();
    List()->SelectNames({"Albums"});
    // Return opens the selected row, which fails because the folder was removed beforehand.
    QTest::keyClick(List(), Qt::Key_Return);
    QCOMPARE(LastMessage(),
             "The folder '" + music_ + "Albums/' cannot be read:\r\nNo such file or directory.");
    QTRY_VERIFY(!Listed("Albums"));
    QCOMPARE(Browse()->WorkPath(), music_);
  }

  void theDriveWatchRebuildsTheTreeWhenVolumesComeAndGo() {
    // Volumes are folders of the temporary tree, listed in a mount table of
    // our own; one of them is a player.
    for (const char* v : {"disk", "stick", "player/system"}) fs::create_directories(dir_->Path(v));
    dir_->Write("player/system/FW_QK320.mi4", "");
    dir_->Write("disk/song.mp3", "x");
    // Rewrites the mount table with one line per named volume, in the fields of a system mount
    // table.
    auto mounts = [&](std::initializer_list<const char*> volumes) {
      std::string text;
      for (const char* v : volumes)
        text += "/dev/fake-" + std::string(v) + " " + dir_->Path(v) + " vfat rw 0 0\n";
      dir_->Write("mounts", text);
    };
    mounts({"disk", "player"});
    DriveTable::Sources sources;
    sources.mounts_file = dir_->Path("mounts");
    // The labels and gvfs sources point at a folder that does not exist, so only the mount table
    // supplies drives.
    sources.labels_folder = dir_->Path("none");
    sources.gvfs_folder = dir_->Path("none");
    Browse()->SetDriveSources(sources);
    Browse()->Start(dir_->Path("disk/"));
    QVERIFY(WaitListed(dir_->Path("disk/")));
    FolderTreeModel* model = Tree()->Model();
    QCOMPARE(model->rowCount(model->ComputerIndex()), 1);  // the player is left out
    // The watch starts after the first listing, so only later changes to the table are seen
    // through it.
    Browse()->StartDriveWatch();
    mounts({"disk", "player", "stick"});
    // Waits up to 2 seconds for the watch to notice the rewritten table and rebuild the tree.
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->ComputerIndex()), 2, 2000);
    QVERIFY(WaitListed(dir_->Path("disk/")));  // the work path is selected again
    // Without its marker, the player shows once it is mounted again.
    fs::remove(dir_->Path("player/system/FW_QK320.mi4"));
    // Unmounting the player first, so it is seen afresh once it comes back without its marker.
    mounts({"disk"});
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->ComputerIndex()), 1, 2000);
    mounts({"disk", "player"});
    // Back without its marker, the player folder is the second drive under Computer.
    QTRY_COMPARE_WITH_TIMEOUT(model->PathOf(model->index(1, 0, model->ComputerIndex())),
                              dir_->Path("player/"), 2000);
    Browse()->StopDriveWatch();
  }

  void theTreeReadsTheDriveLabelsAgainWhenItGetsTheFocus() {
    fs::create_directories(dir_->Path("stick"));
    fs::create_directories(dir_->Path("labels"));
    dir_->Write("mounts", "/dev/fake-stick " + dir_->Path("stick") + " vfat rw 0 0\n");
    DriveTable::Sources sources;
    sources.mounts_file = dir_->Path("mounts");
    sources.labels_folder = dir_->Path("labels");
    sources.gvfs_folder = dir_->Path("none");
    Browse()->SetDriveSources(sources);
    Browse()->Start(dir_->Path("stick/"));
    QVERIFY(WaitListed(dir_->Path("stick/")));
    FolderTreeModel* model = Tree()->Model();
    // The only drive, first under Computer.
    const QModelIndex drive = model->index(0, 0, model->ComputerIndex());
    auto text = [&] { return model->data(drive, Qt::DisplayRole).toString(); };
    QVERIFY(!text().contains("Holiday"));
    // Labelled elsewhere (a link in the labels folder, as udev makes them).
    fs::create_symlink("/dev/fake-stick", dir_->Path("labels/Holiday"));
    // The new label is not seen before the tree gets the focus.
    QVERIFY(!text().contains("Holiday"));
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // The focus event is sent directly, so the labels are read again before sendEvent returns.
    QCoreApplication::sendEvent(Tree(), &focus);
    QVERIFY2(text().contains("Holiday"), qPrintable(text()));
  }

  void refreshMessagesRelistAndRebuild() {
    dir_->Write("Music/New.mp3", "x");
    // The posted message is handled later from the event loop, hence the polling check.
    PostMessage(Browse(), WindowMessage::kRelistTreeItem);
    QTRY_VERIFY(Listed("New.mp3"));
    fs::create_directories(music_ + "Fresh");
    // A rebuilt tree reads the new folder, and the same folder is listed again afterwards.
    PostMessage(Browse(), WindowMessage::kRebuildTree);
    QTRY_VERIFY(Child("Fresh").isValid());
    QVERIFY(WaitListed(music_));
  }
};

}  // namespace zef

// Creates the application object and runs the slots in declaration order, each between init and
// cleanup.
QTEST_MAIN(zef::BrowserTest)
#include "browser_test.moc"
