// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QContextMenuEvent>
#include <QPointer>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "browser/drive_table.h"
#include "browser/list_sorter.h"
#include "browser/qt/music_list_model.h"

class QTimer;

namespace zef {

class FolderListingJob;
class RenameDelegate;
class WaitWindow;

// The music list (control 103): the drives, the network places, or the
// sub-folders and music files of a folder with each file's marking, size and
// playing time. A folder is read away from the user interface thread while
// a wait window shows the progress; the list is filled, sorted, when all is
// read. Commands that concern more than the list (deleting, renaming, new
// folders, drops, opening a folder in the tree) are handed on as signals.
class MusicList : public QTreeView {
  Q_OBJECT

 public:
  using Mode = MusicListModel::Mode;
  static constexpr int kControlId = 103;

  // Commands from the list's keys.
  enum class Command {
    kDelete,             // Ctrl+D, Delete
    kDeletePermanently,  // Shift+Delete
    kNewFolder,          // Ctrl+N
    kRename,             // F2
    kRelist,             // Ctrl+R, F5
    kFocusTree,          // Tab
    kProperties,         // Alt+Enter
  };

  // What the list's context menu greys its items by.
  struct MenuFacts {
    Mode mode = Mode::kNone;
    int rows = 0;
    int selected = 0;
    bool single_music_file = false;  // exactly one selected row, a music file
    int single_marking_state = 0;    // its summary's marking state
  };

  explicit MusicList(QWidget* parent = nullptr);
  ~MusicList() override;

  // Lists `folder` (ending with "/") in the folder mode; `listingFinished`
  // tells how it went. A listing still running is abandoned.
  void ListFolder(const std::string& folder);
  void ShowDriveList(const std::vector<DriveEntry>& drives);
  void ShowPlaces(const std::vector<NetworkPlace>& places, const QString& title);
  void Clear();
  bool IsListing() const { return job_ != nullptr; }
  // The errno that made the last folder listing fail, and that folder.
  int LastError() const { return last_error_; }
  const std::string& LastFolder() const { return last_failed_folder_; }

  Mode ListMode() const { return model_->ListMode(); }
  const std::string& ListedFolder() const { return model_->Folder(); }
  MusicListModel* Model() const { return model_; }

  // The selection: full paths (folders end with "/") and rows, in list
  // order; the first selected file's path ("" without a selection).
  std::vector<int> SelectedRows() const;
  std::vector<std::string> SelectedPaths() const;
  std::string SelectedPath() const;
  int SelectedCount() const;
  // True for a folder row; `name` receives the row's name.
  bool RowIsFolder(int row, std::string* name = nullptr) const;
  void SelectAll();
  // Selects the rows of these names (the others are deselected).
  void SelectNames(const std::vector<std::string>& names);
  void SelectRow(int row);

  // Sorts by `column`: a header click (keep false) or a new listing (keep
  // true). Only the folder list sorts by clicks.
  void SortList(int column, bool keep);
  const ListSortState& SortState() const { return sort_; }

  // Reads one music file again and rewrites its row (after marking,
  // deleting or editing lyrics); `RefreshPath` finds the row by its path.
  void RefreshRow(int row);
  void RefreshPath(const std::string& path);

  // Updates the status texts and the selection summary from the selected
  // file; with no selection, selects row 0.
  void OnSelectionChanged();
  // Starts in-place renaming of a row (folder list only).
  void EditRow(int row);
  MenuFacts Facts() const;
  // The object that receives the list's selection message (0x4C9); none:
  // the list calls OnSelectionChanged itself.
  void SetMessageTarget(QObject* target) { message_target_ = target; }

 signals:
  // A folder listing began (the main window may disable itself until it
  // has finished).
  void listingStarted();
  void listingFinished(bool ok);
  void pathShown(const QString& path);
  void statusTexts(const QString& part0, const QString& part1, const QString& part2);
  void selectionSummary(const QString& singer, const QString& title, int seconds);
  void countsChanged(const QString& music_files, const QString& marked_files);
  // Enter or a double-click on a folder, drive or place row.
  void openRequested(const std::string& path, Mode mode);
  // A double-click on a music file, or Enter on the one selected music file.
  void musicFileActivated(const std::string& path);
  void commandRequested(Command command);
  // The list's context menu is asked for (right button, the menu key): a
  // context menu event is sent to the list itself first, so that a window
  // that filters those events shows its menu; when none takes it, this
  // signal says where the menu belongs.
  void contextMenuWanted(const QPoint& global_position);
  void renameCommitted(int row, const QString& text);
  // A drop: onto a folder row (`row` >= 0) or the list's background.
  void dropped(const QMimeData* mime, int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void dropEvent(QDropEvent* event) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  bool event(QEvent* event) override;

 private:
  void FinishListing();
  void ApplyColumns();
  void ShowWaitWindow();
  void PostSelectionMessage();
  void Open(int row);
  void RequestContextMenu(QContextMenuEvent::Reason reason, const QPoint& global_position);

  MusicListModel* model_;
  RenameDelegate* delegate_;
  ListSortState sort_ = ListSortState::ForFolderList();
  std::unique_ptr<FolderListingJob> job_;
  WaitWindow* wait_ = nullptr;
  QTimer* wait_delay_;
  QTimer* wait_poll_;
  QPointer<QObject> message_target_;
  bool selection_message_pending_ = false;
  bool restore_cursor_ = false;
  bool menu_request_ = false;
  int last_error_ = 0;
  std::string last_failed_folder_;
};

}  // namespace zef
