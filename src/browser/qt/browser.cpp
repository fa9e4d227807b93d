// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/browser.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMimeData>
#include <QTimer>
#include <cerrno>

#include "browser/browser_texts.h"
#include "browser/folder_reader.h"
#include "browser/qt/properties_dialog.h"
#include "browser/qt/user_messages.h"
#include "browser/text_format.h"
#include "platform/qt/private_event.h"

namespace zef {
namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

constexpr int kDriveWatchMs = 400;

}  // namespace

// target_ starts as the browser itself, so posted messages come back to Browser::event until
// SetMessageTarget names another receiver.
Browser::Browser(FolderTree* tree, MusicList* list, QObject* parent)
    : QObject(parent), tree_(tree), list_(list), target_(this) {
  list_->SetMessageTarget(this);
  drive_watch_ = new QTimer(this);
  drive_watch_->setInterval(kDriveWatchMs);
  // The drive mask is polled every 400 ms; rebuild_posted_ allows at most one queued rebuild until
  // RebuildTree clears it.
  connect(drive_watch_, &QTimer::timeout, this, [this] {
    if (!rebuild_posted_ && drives_.MaskChanged()) {
      rebuild_posted_ = true;
      Post(WindowMessage::kRebuildTree);
    }
  });

  connect(tree_, &FolderTree::selectionMoved, this, [this] {
    // The list is emptied as soon as the selection moves; a new listing starts only on
    // listRequested.
    list_->Clear();
    emit statusTexts({}, {}, {});
  });
  connect(tree_, &FolderTree::listRequested, this, &Browser::ListItem);
  connect(tree_, &FolderTree::rebuildRequested, this, [this] { Post(WindowMessage::kRebuildTree); });
  connect(tree_, &FolderTree::arrowKeyMoved, this,
          [this] { Post(WindowMessage::kTreeSelection, FolderTree::kControlId); });
  connect(tree_, &FolderTree::commandRequested, this, &Browser::OnTreeCommand);
  connect(tree_, &FolderTree::renameCommitted, this, &Browser::RenameTreeItem);
  connect(tree_, &FolderTree::dropped, this,
          [this](const QMimeData* mime, const QPersistentModelIndex& item) { DropOnTree(mime, item); });
  connect(tree_, &FolderTree::computerExpanded, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    drives_.Refresh(true);
    tree_->Model()->UpdateDrives(drives_);
    // The drive list is redrawn only if it is the view shown at the moment.
    if (list_->ListMode() == MusicList::Mode::kDriveList) list_->ShowDriveList(drives_.Drives());
    QApplication::restoreOverrideCursor();
  });

  // A stick renamed elsewhere shows its new label when the user comes back
  // to the tree.
  connect(tree_, &FolderTree::focusGained, this, [this] {
    drives_.Refresh(false);
    tree_->Model()->UpdateDrives(drives_);
  });

  connect(list_, &MusicList::listingFinished, this, &Browser::OnListingFinished);
  connect(list_, &MusicList::pathShown, this, &Browser::addressChanged);
  connect(list_, &MusicList::statusTexts, this, &Browser::statusTexts);
  connect(list_, &MusicList::openRequested, this, &Browser::OpenFromList);
  connect(list_, &MusicList::commandRequested, this, &Browser::OnListCommand);
  connect(list_, &MusicList::renameCommitted, this, &Browser::RenameListRow);
  connect(list_, &MusicList::dropped, this, &Browser::DropOnList);
}

Browser::~Browser() = default;

QWidget* Browser::Window() const { return list_->window(); }

void Browser::SetMessageTarget(QObject* target) {
  // A null target falls back to the browser; the music list is given the same target so both post
  // to one receiver.
  target_ = target ? target : this;
  list_->SetMessageTarget(target_);
}

void Browser::Post(WindowMessage message, int param) {
  // If the target has gone away and reads as null, the message goes to the browser itself.
  PostMessage(target_ ? target_.data() : this, message, param);
}

bool Browser::event(QEvent* e) {
  // Events that are not browser messages go on to QObject's own handling.
  if (HandleMessage(e)) return true;
  return QObject::event(e);
}

bool Browser::HandleMessage(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type == PrivateEvent::TypeOf(WindowMessage::kSelectionChanged)) {
    list_->OnSelectionChanged();
    return true;
  }
  if (type == PrivateEvent::TypeOf(WindowMessage::kTreeSelection)) {
    if (list_->SelectedCount() == 0) emit statusTexts({}, {}, {});
    return true;
  }
  if (type == PrivateEvent::TypeOf(WindowMessage::kRelistTreeItem)) {
    RelistCurrent();
    return true;
  }
  if (type == PrivateEvent::TypeOf(WindowMessage::kRebuildTree)) {
    RebuildTree();
    return true;
  }
  return false;
}

// The first listing is started only after the tree is built and the wait cursor is gone; the
// result of Build is passed on.
int Browser::Start(const std::string& work_path, const std::vector<std::string>& candidates) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  drives_.Refresh(false);
  int used = tree_->Build(drives_, drives_.NetworkPlaces(), work_path, candidates);
  QApplication::restoreOverrideCursor();
  tree_->ListSelectedNow();
  return used;
}

void Browser::StartDriveWatch() { drive_watch_->start(); }

void Browser::StopDriveWatch() { drive_watch_->stop(); }

void Browser::RebuildTree() {
  // Cleared first, so the drive watch may post a new rebuild as soon as this one has started.
  rebuild_posted_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  drives_.Refresh(false);
  // The tree is rebuilt around the last folder that listed successfully.
  tree_->Build(drives_, drives_.NetworkPlaces(), work_path_);
  QApplication::restoreOverrideCursor();
  tree_->ListSelectedNow();
}

void Browser::RelistCurrent() {
  QModelIndex current = tree_->CurrentItem();
  // Falls back to the selected item when there is no current item; with neither there is nothing
  // to relist.
  if (!current.isValid()) current = tree_->SelectedItem();
  if (!current.isValid()) return;
  // The rows selected now are selected again in the new listing.
  reselect_.clear();
  // Names, not row numbers, are kept, because the new listing may order or number its rows
  // differently; OnListingFinished selects them again.
  for (int row : list_->SelectedRows()) reselect_.push_back(list_->Model()->Row(row).Name());
  if (tree_->SelectedItem() != current) tree_->SelectItem(current);
  tree_->ListSelectedNow();
}

void Browser::ListItem(const QModelIndex& index) {
  FolderTreeModel* model = tree_->Model();
  switch (model->KindOf(index)) {
    case FolderTreeModel::Kind::kDesktop:
    case FolderTreeModel::Kind::kComputer:
      drives_.Refresh(true);
      model->UpdateDrives(drives_);
      list_->ShowDriveList(drives_.Drives());
      emit addressChanged(Utf8(drives_.Entries()[1].display_name));
      tree_->ListingDone(true);
      return;
    case FolderTreeModel::Kind::kNetwork:
      list_->ShowPlaces(drives_.NetworkPlaces(), Utf8(drives_.Entries().back().display_name));
      tree_->ListingDone(true);
      return;
    default:
      break;
  }
  const std::string path = model->PathOf(index);
  const DriveEntry* drive = drives_.DriveOf(path);
  // Place items are listed without the drive check; any other path needs a known drive whose root
  // is ready.
  if (model->KindOf(index) != FolderTreeModel::Kind::kPlace && (!drive || !DriveReady(drive->root))) {
    std::string name = drive ? drive->root : path;
    UserMessages::Show(Window(), FormatMessage(browser_text::kDriveNotFound, {name}),
                       UserMessages::Icon::kWarning);
    // The tree is told that the listing failed, as it is on every failed path.
    tree_->ListingDone(false);
    return;
  }
  list_->ListFolder(path);
}

void Browser::OnListingFinished(bool ok) {
  if (ok) {
    // work_path_ changes only after a successful listing, so a failed one leaves the last good
    // folder for RebuildTree.
    work_path_ = list_->ListedFolder();
    emit workPathChanged(QString::fromUtf8(work_path_.data(), static_cast<qsizetype>(work_path_.size())));
    if (!reselect_.empty()) list_->SelectNames(reselect_);
    reselect_.clear();
    tree_->ListingDone(true);
    return;
  }
  // Names saved for reselection are dropped on failure as well, so they never carry over to a
  // later listing.
  reselect_.clear();
  UserMessages::Show(Window(),
                     FormatMessage(browser_text::kFolderUnreadable,
                                   {list_->LastFolder(), ErrorText(list_->LastError()) + "."}),
                     UserMessages::Icon::kWarning);
  tree_->ListingDone(false);
}

void Browser::OpenFromList(const std::string& path, MusicList::Mode mode) {
  if (tree_->SelectPath(path)) {
    tree_->ListSelectedNow();
    return;
  }
  // A drive that went away, or a folder that is gone or cannot be entered.
  const int error = access(path.c_str(), X_OK) == 0 ? ENOENT : errno;
  std::string text = mode == MusicList::Mode::kDriveList
                         ? FormatMessage(browser_text::kDriveNotFound, {path})
                         : FormatMessage(browser_text::kFolderUnreadable, {path, ErrorText(error) + "."});
  UserMessages::Show(Window(), text, UserMessages::Icon::kWarning);
  // A folder list is listed again so that an entry that is gone disappears from it.
  if (mode == MusicList::Mode::kFolderList) RelistCurrent();
}

void Browser::GoUp() {
  QModelIndex parent = tree_->CurrentItem().parent();
  // At the top of the tree there is no parent and nothing happens.
  if (parent.isValid()) tree_->SelectItem(parent);
}

void Browser::ShowProperties(const std::string& path) {
  if (path.empty()) return;
  PropertiesDialog dialog(path, Window());
  dialog.exec();
  // Focus goes back to the tree once the modal dialog closes.
  tree_->setFocus();
}

void Browser::OnListCommand(MusicList::Command command) {
  switch (command) {
    case MusicList::Command::kDelete:
      return DeleteSelection(false);
    case MusicList::Command::kDeletePermanently:
      return DeleteSelection(true);
    case MusicList::Command::kNewFolder:
      return NewFolderInList();
    case MusicList::Command::kRename:
      return RenameInList();
    case MusicList::Command::kRelist:
      // Relisting is skipped while editor_shown_ is set; the tree's rebuild command follows the
      // same rule.
      if (!editor_shown_) RelistCurrent();
      return;
    case MusicList::Command::kFocusTree:
      tree_->setFocus();
      return;
    case MusicList::Command::kProperties: {
      std::vector<std::string> paths = list_->SelectedPaths();
      // The first selected entry is shown, or the listed folder itself when nothing is selected.
      ShowProperties(paths.empty() ? list_->ListedFolder() : paths.front());
      return;
    }
  }
}

void Browser::OnTreeCommand(FolderTree::Command command) {
  switch (command) {
    case FolderTree::Command::kNewFolder:
      return NewFolderInTree();
    case FolderTree::Command::kRename:
      return RenameInTree();
    case FolderTree::Command::kDelete:
      return DeleteFolder({}, false);
    case FolderTree::Command::kDeletePermanently:
      return DeleteFolder({}, true);
    case FolderTree::Command::kRebuild:
      if (!editor_shown_) RebuildTree();
      return;
    case FolderTree::Command::kFocusList:
      list_->setFocus();
      // Moving focus to an empty selection selects the first row, so the list always has a row to
      // act on.
      if (list_->SelectedCount() == 0) list_->SelectRow(0);
      return;
    case FolderTree::Command::kProperties:
      // An item without a path gives an empty path, for which ShowProperties opens no dialog.
      return ShowProperties(tree_->ItemPath(tree_->SelectedItem()));
  }
}

}  // namespace zef
