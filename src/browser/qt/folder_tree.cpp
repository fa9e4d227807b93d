// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/folder_tree.h"

#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "browser/qt/drag_image.h"
#include "browser/qt/drag_payload.h"
#include "browser/qt/rename_delegate.h"

namespace zef {
namespace {

// HOME is used only when it is an absolute path; otherwise the root is used. A trailing '/' is
// added, so "/home/u" becomes "/home/u/", and an empty or unset HOME gives "/".
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  std::string h = home && *home == '/' ? home : "/";
  if (h.back() != '/') h += '/';
  return h;
}

}  // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), model_(new FolderTreeModel(this)) {
  setObjectName("FolderTree");
  setModel(model_);
  header()->hide();
  delegate_ = new RenameDelegate(this);
  setItemDelegate(delegate_);
  // The commit is forwarded as a queued signal, so its receivers run after the editor has closed.
  connect(delegate_, &RenameDelegate::committed, this, &FolderTree::renameCommitted, Qt::QueuedConnection);
  setRootIsDecorated(true);
  setUniformRowHeights(true);
  setAnimated(false);
  // No gesture starts editing; renaming begins only through EditItem.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  EnableItemDragAndDrop(this);
  setAutoExpandDelay(700);  // a drag that rests on a folder opens it
  setIconSize(QSize(16, 16));
  setExpandsOnDoubleClick(true);
  // The single-shot timer restarts on each move, so only the item where the selection rests is
  // listed.
  selection_timer_ = new QTimer(this);
  selection_timer_->setSingleShot(true);
  selection_timer_->setInterval(kSelectionDelayMs);
  connect(selection_timer_, &QTimer::timeout, this, &FolderTree::ListSelectedNow);
  connect(this, &QTreeView::expanded, this, &FolderTree::OnExpanded);
}

int FolderTree::Build(const DriveTable& table, const std::vector<NetworkPlace>& places,
                      const std::string& path, const std::vector<std::string>& candidates) {
  // While building_ is set, currentChanged neither clears the list nor starts the timer. current_
  // is reset because the rebuild invalidates the old items.
  building_ = true;
  selection_timer_->stop();
  rebuild_requested_ = false;
  model_->Rebuild(table, places);
  current_ = QPersistentModelIndex();
  expand(model_->DesktopIndex());
  expand(model_->ComputerIndex());
  building_ = false;
  // Candidates are tried in order. For example, if `path` has no item and the candidates are
  // {"/a", "/b"} with only "/b" present, the result is 1.
  if (SelectPath(path)) return -1;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (SelectPath(candidates[i])) return static_cast<int>(i);
  }
  if (!SelectPath(HomeFolder())) SelectPath("/");
  return -1;
}

bool FolderTree::SelectPath(const std::string& path) {
  QModelIndex index = model_->FindPath(path);
  if (!index.isValid()) return false;
  SelectItem(index);
  return true;
}

void FolderTree::SelectItem(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Every ancestor is expanded first, which through OnExpanded reads its subfolders, so that the
  // item is shown.
  for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) expand(p);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

QModelIndex FolderTree::SelectedItem() const { return currentIndex(); }

std::string FolderTree::CurrentPath() const { return model_->PathOf(current_); }

void FolderTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // An invalid item is ignored, and during Build no listing is asked for.
  if (building_ || !current.isValid()) return;
  emit selectionMoved();
  selection_timer_->start();
}

void FolderTree::ListSelectedNow() {
  selection_timer_->stop();
  // A pending rebuild request takes the place of this listing and is used up by it.
  if (rebuild_requested_) {
    rebuild_requested_ = false;
    emit rebuildRequested();
    return;
  }
  // requested_ is a persistent index, so it keeps following its row until ListingDone accepts or
  // drops it.
  requested_ = currentIndex();
  if (requested_.isValid()) emit listRequested(requested_);
}

void FolderTree::ListingDone(bool ok) {
  if (ok) {
    recovering_ = false;
    current_ = requested_;
    model_->SetCurrent(current_);
    return;
  }
  // Back to where the list was; when that fails too, to the home folder;
  // and no further, so that a failure never repeats itself.
  if (recovering_) {
    recovering_ = false;
    return;
  }
  recovering_ = true;
  std::string back = model_->PathOf(current_);
  // The tree goes back to current_ only if it differs from the failed item and its folder has no
  // path or can be read and entered. Otherwise it goes to home, then to root.
  if (current_.isValid() && current_ != requested_ &&
      (back.empty() || access(back.c_str(), R_OK | X_OK) == 0)) {
    SelectItem(current_);
  } else if (!SelectPath(HomeFolder())) {
    SelectPath("/");
  }
  // The fallback is listed at once rather than after the delay; if it fails as well, the branch
  // above ends the recovery.
  ListSelectedNow();
}

void FolderTree::OnExpanded(const QModelIndex& index) {
  const FolderTreeModel::Kind kind = model_->KindOf(index);
  if (kind == FolderTreeModel::Kind::kComputer) {
    emit computerExpanded();
    return;
  }
  // Desktop and network items are not read here; any other item has its subfolders read under a
  // wait cursor.
  if (kind == FolderTreeModel::Kind::kDesktop || kind == FolderTreeModel::Kind::kNetwork) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool read = model_->RefreshChildren(index);
  QApplication::restoreOverrideCursor();
  // A drive that is not ready (or a folder that is gone) does not open.
  if (!read || model_->rowCount(index) == 0) collapse(index);
}

void FolderTree::EditItem(const QModelIndex& index) {
  // Only folders can be renamed; drives and the other kinds are refused.
  if (!index.isValid() || model_->KindOf(index) != FolderTreeModel::Kind::kFolder) return;
  scrollTo(index);
  edit(index);
}

void FolderTree::keyPressEvent(QKeyEvent* event) {
  // While an item is being renamed, every key goes to the editor.
  if (state() == QAbstractItemView::EditingState) {
    QTreeView::keyPressEvent(event);
    return;
  }
  // Only Ctrl, Shift and Alt count, so other modifiers such as the keypad flag do not stop a
  // shortcut from matching.
  const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = event->key();
  auto command = [&](Command c) {
    emit commandRequested(c);
    event->accept();
  };
  if (mods == Qt::ControlModifier && key == Qt::Key_N) return command(Command::kNewFolder);
  if (mods == Qt::ControlModifier && key == Qt::Key_R) return command(Command::kRename);
  if (mods == Qt::NoModifier && key == Qt::Key_F2) {
    if (model_->KindOf(currentIndex()) == FolderTreeModel::Kind::kFolder) return command(Command::kRename);
    // F2 on a drive is swallowed so that it does not reach the view's default handling.
    event->accept();
    return;
  }
  if ((mods == Qt::ControlModifier && key == Qt::Key_D) ||
      (mods == Qt::NoModifier && key == Qt::Key_Delete)) {
    return command(Command::kDelete);
  }
  if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) return command(Command::kDeletePermanently);
  if (mods == Qt::NoModifier && key == Qt::Key_F5) return command(Command::kRebuild);
  if (mods == Qt::AltModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    return command(Command::kProperties);
  }
  QTreeView::keyPressEvent(event);
  // The signal is emitted after the base handler, which has already moved the selection.
  if (key == Qt::Key_Up || key == Qt::Key_Down) emit arrowKeyMoved();
}

bool FolderTree::event(QEvent* e) {
  // Tab is caught here because the widget's default event handling uses it to move the focus
  // before keyPressEvent would see it.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab &&
      state() != QAbstractItemView::EditingState) {
    emit commandRequested(Command::kFocusList);
    return true;
  }
  return QTreeView::event(e);
}

void FolderTree::mouseDoubleClickEvent(QMouseEvent* event) {
  // The index is taken before the base handler, which may expand or collapse the item.
  QModelIndex index = indexAt(event->position().toPoint());
  QTreeView::mouseDoubleClickEvent(event);
  if (!index.isValid()) return;
  const auto kind = model_->KindOf(index);
  const VolumeClass volume = model_->VolumeOf(index);
  // The computer shows its drives at once; a removable, network or optical
  // drive is read again (a disc may have been changed).
  if (kind == FolderTreeModel::Kind::kComputer ||
      (kind == FolderTreeModel::Kind::kDrive && volume != VolumeClass::kFixed)) {
    // Moving the current item restarts the delay through currentChanged; ListSelectedNow stops the
    // timer and lists at once.
    if (currentIndex() != index)
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListSelectedNow();
  }
}

void FolderTree::contextMenuEvent(QContextMenuEvent* event) {
  QModelIndex index = indexAt(event->pos());
  // The index is invalid when the click is on empty space.
  emit contextMenuWanted(event->globalPos(), index);
  event->accept();
}

void FolderTree::focusInEvent(QFocusEvent* event) {
  QTreeView::focusInEvent(event);
  emit focusGained();
}

void FolderTree::startDrag(Qt::DropActions) {
  QModelIndex index = currentIndex();
  // Only folders can be dragged.
  if (model_->KindOf(index) != FolderTreeModel::Kind::kFolder) return;  // drives and the like stay
  auto* drag = new QDrag(this);
  drag->setMimeData(model_->mimeData({index}));
  QIcon icon = model_->data(index, Qt::DecorationRole).value<QIcon>();
  drag->setPixmap(
      MakeDragImage(icon, {model_->data(index, Qt::DisplayRole).toString()}, font(), devicePixelRatioF()));
  // A negative hot spot puts the image below and to the right of the pointer.
  drag->setHotSpot(QPoint(-8, -8));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void FolderTree::dropEvent(QDropEvent* event) {
  QModelIndex index = indexAt(event->position().toPoint());
  // Whether the drop is on an item is read before the base handler runs.
  bool on_item = index.isValid() && dropIndicatorPosition() == QAbstractItemView::OnItem;
  QTreeView::dropEvent(event);
  // Drops between rows, or onto items that take no drops, are refused.
  if (!on_item || !(model_->flags(index) & Qt::ItemIsDropEnabled)) {
    event->ignore();
    return;
  }
  std::shared_ptr<QMimeData> copy = TakeDropAsCopy(event);
  QPersistentModelIndex target(index);
  // The signal is emitted from the event loop after the drag has ended. The lambda's shared
  // pointer keeps the copied data alive until then.
  QTimer::singleShot(0, this, [this, copy, target] { emit dropped(copy.get(), target); });
}

}  // namespace zef
