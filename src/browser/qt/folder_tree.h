// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>
#include <string>
#include <vector>

#include "browser/drive_table.h"
#include "browser/qt/folder_tree_model.h"

class QTimer;

namespace zef {

class RenameDelegate;

// The drive and folder tree (control 2001). A new selection clears the list
// at once and asks for the selected item to be listed after 400 ms, so that
// walking the tree with the keys lists only where the user stops. The item
// last listed is the current item; a listing that fails returns to it.
// Commands that concern more than the tree are handed on as signals.
class FolderTree : public QTreeView {
  Q_OBJECT

 public:
  static constexpr int kControlId = 2001;
  static constexpr int kSelectionDelayMs = 400;

  enum class Command {
    kNewFolder,          // Ctrl+N
    kRename,             // Ctrl+R, F2 (not for drives)
    kDelete,             // Ctrl+D, Delete
    kDeletePermanently,  // Shift+Delete
    kRebuild,            // F5
    kFocusList,          // Tab
    kProperties,         // Alt+Enter
  };

  explicit FolderTree(QWidget* parent = nullptr);

  FolderTreeModel* Model() const { return model_; }

  // Rebuilds every item from the drive table and the network places, then
  // selects the item of `path`; when it has none, the first of `candidates`
  // that has one, else the user's home folder, else the root folder.
  // Returns the index of the candidate used (-1 when `path` or no
  // candidate served).
  int Build(const DriveTable& table, const std::vector<NetworkPlace>& places, const std::string& path,
            const std::vector<std::string>& candidates = {});

  // Selects the item of a folder path (reading folders on the way); false
  // when there is none.
  bool SelectPath(const std::string& path);
  void SelectItem(const QModelIndex& index);
  QModelIndex SelectedItem() const;
  // The item last listed, and its folder ("" for the desktop and the like).
  QModelIndex CurrentItem() const { return current_; }
  std::string CurrentPath() const;
  std::string ItemPath(const QModelIndex& index) const { return model_->PathOf(index); }

  // The outcome of the listing the tree asked for: on success the selected
  // item becomes the current item; on failure the selection returns to the
  // current item (or, when that is gone too, to the user's home folder).
  void ListingDone(bool ok);
  // Asks for the next listing at once instead of after the delay.
  void ListSelectedNow();
  // Asks for a rebuild instead of a listing at the next selection.
  void RequestRebuild() { rebuild_requested_ = true; }
  void EditItem(const QModelIndex& index);

 signals:
  // The selection changed: whatever the list shows no longer belongs to it.
  void selectionMoved();
  void listRequested(const QModelIndex& index);
  void rebuildRequested();
  void commandRequested(Command command);
  void contextMenuWanted(const QPoint& global_position, const QModelIndex& index);
  void renameCommitted(const QPersistentModelIndex& index, const QString& text);
  void dropped(const QMimeData* mime, const QPersistentModelIndex& index);
  // Up or Down moved the selection (the status bar is cleared when the list
  // has no selected row).
  void arrowKeyMoved();
  // The computer item was expanded: its drives' sizes and texts are due.
  void computerExpanded();
  // The tree got the keyboard focus: the drives' labels are read again.
  void focusGained();

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void OnExpanded(const QModelIndex& index);

  FolderTreeModel* model_;
  RenameDelegate* delegate_;
  QTimer* selection_timer_;
  QPersistentModelIndex current_;
  QPersistentModelIndex requested_;
  bool rebuild_requested_ = false;
  bool recovering_ = false;
  bool building_ = false;
};

}  // namespace zef
