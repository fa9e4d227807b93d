// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/folder_tree_model.h"

#include <QtTest>
#include <filesystem>

#include "support/temp_dir.h"

namespace zef {

namespace fs = std::filesystem;

// The tree's items over a drive that is a temporary folder.
class FolderTreeModelTest : public QObject {
  Q_OBJECT

  test::TempDir dir_;
  // Built once in initTestCase and shared by every test; it describes a single drive over the
  // temporary folder.
  DriveTable table_;

  // Display names of the parent's children in row order; rowCount counts only what has been read
  // so far.
  QStringList Children(FolderTreeModel& m, const QModelIndex& parent) {
    QStringList names;
    for (int r = 0; r < m.rowCount(parent); ++r)
      names << m.data(m.index(r, 0, parent), Qt::DisplayRole).toString();
    return names;
  }

 private slots:
  // The mount table has one line, making the "drive" folder a vfat volume; labels and gvfs point
  // at a folder that does not exist.
  void initTestCase() {
    fs::create_directories(dir_.Path("drive"));
    dir_.Write("mounts", "/dev/fake " + dir_.Path("drive") + " vfat rw 0 0\n");
    DriveTable::Sources sources;
    sources.mounts_file = dir_.Path("mounts");
    sources.labels_folder = dir_.Path("none");
    sources.gvfs_folder = dir_.Path("none");
    table_ = DriveTable(sources);
    table_.Refresh(false);
  }

  void foldersAreReadWhenOpenedSortedAndWithoutHiddenOnes() {
    // All tests share one temporary folder, so later tests also see these folders. The drive holds
    // exactly "empty" and "music" only because this test runs first.
    for (const char* d :
         {"drive/music/b", "drive/music/A", "drive/music/RECYCLED", "drive/music/.git", "drive/empty"})
      fs::create_directories(dir_.Path(d));
    FolderTreeModel m;
    m.Rebuild(table_, {});
    QCOMPARE(Children(m, m.DesktopIndex()), QStringList({"Computer", "Network"}));
    QModelIndex drive = m.index(0, 0, m.ComputerIndex());
    QCOMPARE(m.KindOf(drive), FolderTreeModel::Kind::kDrive);
    // An unread drive still reports children, so the view offers to expand it before anything is
    // read.
    QVERIFY(m.hasChildren(drive));  // not read yet
    QVERIFY(m.canFetchMore(drive));
    m.fetchMore(drive);
    // Reading lists sub-folders only, in order; under music, "RECYCLED" and ".git" are left out.
    QCOMPARE(Children(m, drive), QStringList({"empty", "music"}));
    QModelIndex music = m.ChildNamed(drive, "music");
    QModelIndex empty = m.ChildNamed(drive, "empty");
    QVERIFY(m.hasChildren(music));
    QVERIFY(!m.hasChildren(empty));  // no expand button for a folder without sub-folders
    m.fetchMore(music);
    QCOMPARE(Children(m, music), QStringList({"A", "b"}));
    // Paths of tree items end with a slash.
    QCOMPARE(m.PathOf(m.ChildNamed(music, "b")), dir_.Path("drive/music/b/"));
  }

  void findingAPathReadsAndMakesItemsOnTheWay() {
    fs::create_directories(dir_.Path("drive/deep/er/.hidden"));
    FolderTreeModel m;
    m.Rebuild(table_, {});
    // FindPath reads each level on the way and makes items for them, even for a hidden folder that
    // reading a parent would leave out.
    QModelIndex hidden = m.FindPath(dir_.Path("drive/deep/er/.hidden/"));
    QVERIFY(hidden.isValid());
    QCOMPARE(m.NameOf(hidden), std::string(".hidden"));
    QVERIFY(!m.FindPath(dir_.Path("drive/deep/nothing/")).isValid());
    QVERIFY(!m.FindPath("/somewhere/else/").isValid());
    // A path that exists only after resolving ".." is not matched.
    QVERIFY(!m.FindPath(dir_.Path("drive/deep/../deep/")).isValid());
  }

  void refreshRemoveAndRenameKeepTheOrder() {
    for (const char* d : {"drive/r/alpha/x", "drive/r/gamma", "drive/r/only/child"})
      fs::create_directories(dir_.Path(d));
    FolderTreeModel m;
    m.Rebuild(table_, {});
    QModelIndex r = m.FindPath(dir_.Path("drive/r/"));
    m.fetchMore(r);
    QCOMPARE(Children(m, r), QStringList({"alpha", "gamma", "only"}));
    QModelIndex alpha = m.ChildNamed(r, "alpha");
    m.fetchMore(alpha);
    // A persistent index shows whether the item under alpha survives the refresh and the rename
    // below.
    QPersistentModelIndex kept = m.ChildNamed(alpha, "x");
    // A new folder appears, a gone one goes, the others stay with what is
    // read below them.
    fs::remove_all(dir_.Path("drive/r/gamma"));
    fs::create_directories(dir_.Path("drive/r/beta"));
    QVERIFY(m.RefreshChildren(r));
    QCOMPARE(Children(m, r), QStringList({"alpha", "beta", "only"}));
    // Refreshing keeps the items that remain, along with what has already been read below them.
    QVERIFY(kept.isValid());
    // A renamed item moves to its place in the order.
    QPersistentModelIndex renamed = m.RenameItem(m.ChildNamed(r, "alpha"), "zulu");
    QCOMPARE(Children(m, r), QStringList({"beta", "only", "zulu"}));
    // The kept child's path follows the renamed parent.
    QCOMPARE(m.PathOf(kept), dir_.Path("drive/r/zulu/x/"));
    // The only child goes: its parent has no expand button any more.
    QModelIndex only = m.ChildNamed(r, "only");
    m.fetchMore(only);
    m.RemoveItem(m.ChildNamed(only, "child"));
    // Removing the only read child leaves the parent without an expand button.
    QVERIFY(!m.hasChildren(only));
  }
};

}  // namespace zef

QTEST_GUILESS_MAIN(zef::FolderTreeModelTest)
#include "folder_tree_model_test.moc"
