// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drop_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using Action = DropDecision::Action;

// A tree: music/{a.mp3, albums/{old/}, other/}.
class DropRulesTest : public ::testing::Test {
 protected:
  // music/a.mp3 is the only file, and albums/old is the sub-folder that the subfolder refusals
  // need.
  void SetUp() override {
    fs::create_directories(dir.Path("music/albums/old"));
    fs::create_directories(dir.Path("music/other"));
    dir.Write("music/a.mp3", "x");
  }
  // Turns a path relative to the temporary tree into an absolute one.
  std::string P(const std::string& rel) { return dir.Path(rel); }
  // Builds a drop of list rows, always listed from music/. In each DraggedItem the flag is true
  // for a folder and false for a file.
  DropRequest Rows(std::vector<DraggedItem> items, DropOn on, const std::string& target, const char* name) {
    DropRequest r;
    r.source = DragSource::kListRows;
    r.items = std::move(items);
    r.on = on;
    r.target = target;
    r.target_name = name;
    r.listed_folder = P("music/");
    return r;
  }
  // Builds a drop of one folder dragged from the tree. The target name is the last folder of the
  // target: ".../music/other/" has parent_path ".../music/other", whose filename is "other".
  DropRequest Folder(const std::string& dragged, DropOn on, const std::string& target,
                     const std::string& listed) {
    DropRequest r;
    r.source = DragSource::kTreeFolder;
    r.items = {{dragged, true}};
    r.on = on;
    r.target = target;
    r.target_name = fs::path(target).parent_path().filename().string();
    r.listed_folder = listed;
    return r;
  }
  // These are the two-path predicate DecideDrop takes: Same is true for every pair and Other is
  // false. On tree items and external drops, true leads to a move and false to a copy.
  static bool Same(const std::string&, const std::string&) { return true; }
  static bool Other(const std::string&, const std::string&) { return false; }
  test::TempDir dir;
};

// Onto a folder row the operation is a move even when the predicate gives false, and the refresh
// asked for is a relist of the tree item.
TEST_F(DropRulesTest, ListRowsOntoAFolderRowAlwaysMove) {
  auto d = DecideDrop(Rows({{P("music/a.mp3"), false}}, DropOn::kListFolderRow, P("music/other/"), "other"),
                      Other);
  EXPECT_EQ(d.action, Action::kAsk);
  EXPECT_EQ(d.op, FileOpKind::kMove);
  EXPECT_EQ(d.text, "Do you want to move. 1 item(s) to other ?");
  EXPECT_EQ(d.refresh, WindowMessage::kRelistTreeItem);
  // A folder row dropped onto itself goes nowhere.
  d = DecideDrop(Rows({{P("music/other"), true}}, DropOn::kListFolderRow, P("music/other/"), "other"), Same);
  EXPECT_EQ(d.action, Action::kRefuse);
  EXPECT_EQ(d.text, "Cannot move item. Destination folder is subfolder of original folder");
}

// Two rows, a file and a folder, are counted together as "2 item(s)". A drop onto a tree item asks
// for a rebuild of the tree.
TEST_F(DropRulesTest, ListRowsOntoATreeItem) {
  auto d = DecideDrop(Rows({{P("music/a.mp3"), false}, {P("music/other"), true}}, DropOn::kTreeItem,
                           P("music/albums/"), "albums"),
                      Other);
  EXPECT_EQ(d.action, Action::kAsk);
  EXPECT_EQ(d.op, FileOpKind::kCopy);
  EXPECT_EQ(d.text, "Do you want to copy. 2 item(s) to albums folder ?");
  EXPECT_EQ(d.refresh, WindowMessage::kRebuildTree);

  // A drive root's name is used as given, without the word "folder".
  DropRequest root = Rows({{P("music/a.mp3"), false}}, DropOn::kTreeItem, "/", "(/) Local Disk");
  root.target_is_root = true;
  EXPECT_EQ(DecideDrop(root, Same).text, "Do you want to move. 1 item(s) to (/) Local Disk ?");

  // The refusal text depends on what matches: a folder onto itself, a file into the folder that
  // already holds it, a folder into its own parent (given without a trailing slash), or a folder
  // into its own sub-folder.
  d = DecideDrop(Rows({{P("music/other"), true}}, DropOn::kTreeItem, P("music/other/"), "other"), Same);
  EXPECT_EQ(d.action, Action::kRefuse);
  EXPECT_EQ(d.text, "other Item and the destination folder are same.");
  d = DecideDrop(Rows({{P("music/a.mp3"), false}}, DropOn::kTreeItem, P("music/"), "music"), Same);
  EXPECT_EQ(d.text, "Cannot move item. Original file and destination file are same. a.mp3");
  d = DecideDrop(Rows({{P("music/albums"), true}}, DropOn::kTreeItem, P("music"), "music"), Same);
  EXPECT_EQ(d.text, "Cannot move item. Destination folder and original folder are same. albums");
  d = DecideDrop(Rows({{P("music/albums"), true}}, DropOn::kTreeItem, P("music/albums/old/"), "old"), Same);
  EXPECT_EQ(d.text, "Cannot move item. Destination folder is subfolder of original folder");
  // Not a folder of the file system (the network or the computer item).
  EXPECT_EQ(DecideDrop(Rows({{P("music/a.mp3"), false}}, DropOn::kTreeItem, "", "Network"), Same).action,
            Action::kCancel);
}

// For a folder dragged from the tree, the question names both sides as folders and has two spaces
// after "move.".
TEST_F(DropRulesTest, ATreeFolderAnywhere) {
  // Onto a folder row.
  auto d =
      DecideDrop(Folder(P("music/albums"), DropOn::kListFolderRow, P("music/other/"), P("music/")), Same);
  EXPECT_EQ(d.action, Action::kAsk);
  EXPECT_EQ(d.text, "Do you want to move.  albums folder to other folder?");
  d = DecideDrop(
      Folder(P("music/albums"), DropOn::kListFolderRow, P("music/albums/old/"), P("music/albums/")), Same);
  EXPECT_EQ(d.text, "Cannot move item. Destination folder is subfolder of original folder");
  // Onto a tree item: itself or its own sub-folder is cancelled without a word.
  EXPECT_EQ(
      DecideDrop(Folder(P("music/albums"), DropOn::kTreeItem, P("music/albums/"), P("music/")), Same).action,
      Action::kCancel);
  // A drop into the dragged folder's own sub-folder is cancelled too, not refused with a message.
  EXPECT_EQ(
      DecideDrop(Folder(P("music/albums"), DropOn::kTreeItem, P("music/albums/old/"), P("music/")), Same)
          .action,
      Action::kCancel);
  // ... and onto the folder that holds it already is refused.
  EXPECT_EQ(DecideDrop(Folder(P("music/albums"), DropOn::kTreeItem, P("music/"), P("music/")), Same).text,
            "Cannot move item. Destination folder and original folder are same.");
  // The same kind of drop, checked with Other, becomes a copy.
  d = DecideDrop(Folder(P("music/albums"), DropOn::kTreeItem, P("music/other/"), P("music/")), Other);
  EXPECT_EQ(d.text, "Do you want to copy.  albums folder to other folder?");
  // Onto the list's background.
  EXPECT_EQ(
      DecideDrop(Folder(P("music/albums"), DropOn::kListBackground, P("music/albums/"), P("music/albums/")),
                 Same)
          .text,
      "Cannot move item. Destination folder and original folder are same.");
  // Onto the list background, the listed folder is the target, so listing the folder's own
  // sub-folder gives the subfolder refusal.
  EXPECT_EQ(DecideDrop(Folder(P("music/albums"), DropOn::kListBackground, P("music/albums/old/"),
                              P("music/albums/old/")),
                       Same)
                .text,
            "Cannot move item. Destination folder is subfolder of original folder");
}

// The link shortcut leads into albums/old, so dropping albums onto shortcut/ is refused. The check
// follows where the link leads, not the path text.
TEST_F(DropRulesTest, LinksDoNotHideASubfolder) {
  fs::create_directory_symlink(P("music/albums/old"), P("shortcut"));
  auto d =
      DecideDrop(Rows({{P("music/albums"), true}}, DropOn::kListFolderRow, P("shortcut/"), "shortcut"), Same);
  EXPECT_EQ(d.action, Action::kRefuse);
}

// The target without a trailing slash comes back with one in d.target. The run needs a refresh
// here, unlike the second call.
TEST_F(DropRulesTest, FilesFromAnotherProgram) {
  auto d = DecideExternalDrop({P("music/a.mp3")}, P("music/other"), false, false, Other);
  EXPECT_EQ(d.action, Action::kRun);
  EXPECT_EQ(d.op, FileOpKind::kCopy);
  EXPECT_EQ(d.target, P("music/other/"));
  EXPECT_TRUE(d.refresh_needed);
  d = DecideExternalDrop({P("music/a.mp3")}, P("music/other/"), true, false, Same);
  EXPECT_EQ(d.op, FileOpKind::kMove);
  EXPECT_FALSE(d.refresh_needed);  // a tree item that is not listed
  // A file given as the target is refused as an invalid directory.
  d = DecideExternalDrop({P("music/a.mp3")}, P("music/a.mp3"), true, true, Same);
  EXPECT_EQ(d.action, Action::kRefuse);
  EXPECT_EQ(d.text, "Failed to copy the file.\r\nThis directory is invalid.");
  d = DecideExternalDrop({P("music/albums")}, P("music/albums/old/"), true, true, Same);
  EXPECT_EQ(d.text, "Cannot move item. Destination folder is subfolder of original folder");
}

// A listed folder inside the moved folder follows it: music/albums/old/, with albums moved into
// music/other/, becomes music/other/albums/old/. A listed folder outside it, such as music/, stays
// as it is.
TEST_F(DropRulesTest, TheListedFolderFollowsAMovedFolder) {
  std::vector<DraggedItem> moved = {{P("music/albums"), true}};
  EXPECT_EQ(FolderAfterMove(P("music/albums/old/"), moved, P("music/other/")), P("music/other/albums/old/"));
  EXPECT_EQ(FolderAfterMove(P("music/albums/"), moved, P("music/other/")), P("music/other/albums/"));
  EXPECT_EQ(FolderAfterMove(P("music/"), moved, P("music/other/")), P("music/"));
}

}  // namespace
}  // namespace zef
