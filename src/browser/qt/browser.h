// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <string>
#include <vector>

#include "browser/drive_table.h"
#include "browser/drop_rules.h"
#include "browser/qt/folder_tree.h"
#include "browser/qt/music_list.h"

class QEvent;
class QMimeData;
class QTimer;

namespace zef {

// Joins the folder tree and the music list into the file browser: the tree's
// selection lists the folder, the list's folders open in the tree, drops,
// renames, new folders and deletions are checked, asked about and carried
// out, and the private messages that refresh both (list the current item
// again, rebuild the tree) are posted and handled. The main window lays out
// the two widgets, calls the command functions from its menus and buttons,
// and forwards its private messages to HandleMessage.
class Browser : public QObject {
  Q_OBJECT

 public:
  Browser(FolderTree* tree, MusicList* list, QObject* parent = nullptr);
  ~Browser() override;

  FolderTree* Tree() const { return tree_; }
  MusicList* List() const { return list_; }
  DriveTable& Drives() { return drives_; }
  // Where the drive table's facts come from (tests use their own).
  void SetDriveSources(const DriveTable::Sources& sources) { drives_ = DriveTable(sources); }

  // The receiver of the browser's private messages (the list's selection
  // change 0x4C9, the tree's 0x4D2, and 0x603 / 0x604); by default the
  // browser itself. A main window that receives them passes them to
  // HandleMessage.
  void SetMessageTarget(QObject* target);
  // Handles 0x4C9, 0x4D2, 0x603 and 0x604; false for any other event.
  bool HandleMessage(QEvent* event);

  // Builds the tree and lists `work_path` (or the first of `candidates` that
  // exists, or the home folder). Returns the index of the candidate used, or
  // -1.
  int Start(const std::string& work_path, const std::vector<std::string>& candidates = {});
  // The 400 ms drive watch: a volume mounted or unmounted rebuilds the tree.
  void StartDriveWatch();
  void StopDriveWatch();
  // While the sync editor is shown, F5 does nothing.
  void SetEditorShown(bool shown) { editor_shown_ = shown; }
  // The folder last listed, ending with "/".
  const std::string& WorkPath() const { return work_path_; }

  // Commands (menus, buttons, keys).
  void RelistCurrent();  // 0x603, "Refresh"
  void RebuildTree();    // 0x604 (posted by the drive watch), F5 in the tree
  void NewFolderInTree(const QModelIndex& item = {});
  void NewFolderInList();
  void RenameInTree(const QModelIndex& item = {});
  void RenameInList();
  void DeleteFolder(const QModelIndex& item = {}, bool permanently = false);
  void DeleteSelection(bool permanently = false);
  void GoUp();
  // Delete and rename in whichever of the two has the keyboard focus.
  void DeleteInFocus();
  void RenameInFocus();
  void ShowProperties(const std::string& path);
  // The drop of a drag from inside the window, or of files from another
  // program, onto a folder row of the list (row >= 0), the list's
  // background (row -1) or a tree item.
  void DropOnList(const QMimeData* mime, int row);
  void DropOnTree(const QMimeData* mime, const QModelIndex& item);

 signals:
  // The folder shown in the address box.
  void addressChanged(const QString& path);
  // A folder was listed: the work path the settings keep.
  void workPathChanged(const QString& path);
  // The three parts of the status bar.
  void statusTexts(const QString& part0, const QString& part1, const QString& part2);

 protected:
  bool event(QEvent* event) override;

 private:
  void ListItem(const QModelIndex& index);
  void OnListingFinished(bool ok);
  void OnListCommand(MusicList::Command command);
  void OnTreeCommand(FolderTree::Command command);
  void OpenFromList(const std::string& path, MusicList::Mode mode);
  void RenameListRow(int row, const QString& text);
  void RenameTreeItem(const QPersistentModelIndex& item, const QString& text);
  // Files dropped from another program (a "text/uri-list").
  void DropFiles(const QMimeData* mime, const std::string& target, bool on_tree, bool target_listed);
  void Execute(const DropDecision& decision, const std::vector<DraggedItem>& items);
  void Post(WindowMessage message, int param = 0);
  bool Trash(const std::string& path);  // true when the entry is in the desktop's Trash
  // Deletes `paths` (trash or permanently); returns the paths that remain
  // because they could not be deleted (`failed`) or because the user chose
  // to keep what the Trash would not take.
  std::vector<std::string> Delete(const std::vector<std::string>& paths, bool permanently, bool* failed);
  QWidget* Window() const;

  FolderTree* tree_;
  MusicList* list_;
  DriveTable drives_;
  QPointer<QObject> target_;
  QTimer* drive_watch_;
  std::string work_path_;
  std::vector<std::string> reselect_;  // rows to select again after the next listing
  bool rebuild_posted_ = false;
  bool editor_shown_ = false;
};

}  // namespace zef
