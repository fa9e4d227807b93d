// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's file commands: new folders, renaming and deleting.
#include <QApplication>

#include "browser/browser_texts.h"
#include "browser/delete_rules.h"
#include "browser/folder_reader.h"
#include "browser/new_folder.h"
#include "browser/qt/browser.h"
#include "browser/qt/user_messages.h"
#include "browser/rename_rules.h"
#include "browser/text_format.h"
#include "browser/trash.h"

namespace zef {
namespace {

using Kind = FolderTreeModel::Kind;

// Converts text typed in an editor into the UTF-8 bytes that are used as the entry name on disk.
std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

// Decodes using the string's exact length, so the whole byte string is decoded; bytes that are not
// valid UTF-8 show as replacement characters.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Strips trailing slashes but always keeps the first character, so "/music//" becomes "/music" and
// "/" stays "/".
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Returns the last path component, so "/music/rock/" gives "rock"; a path with no slash comes back
// whole because rfind's npos plus one wraps to 0.
std::string NameOf(const std::string& path) {
  std::string p = WithoutSlash(path);
  return p.substr(p.rfind('/') + 1);
}

}  // namespace

// With no item given, the tree's current item is the parent; the command is refused in the drive
// list, for an item with no path, and for any kind other than folder, drive or place.
void Browser::NewFolderInTree(const QModelIndex& item) {
  QModelIndex parent = item.isValid() ? item : tree_->CurrentItem();
  FolderTreeModel* model = tree_->Model();
  const Kind kind = model->KindOf(parent);
  if (list_->ListMode() == MusicList::Mode::kDriveList || model->PathOf(parent).empty() ||
      (kind != Kind::kFolder && kind != Kind::kDrive && kind != Kind::kPlace)) {
    UserMessages::Show(Window(), std::string(browser_text::kNewFolderRefused), UserMessages::Icon::kWarning);
    return;
  }
  // The parent's volume class goes along with its path, and the created name comes back in
  // `made.name`; on failure, `made.message` is the text shown to the user.
  NewFolderResult made = CreateNewFolder(model->PathOf(parent), model->VolumeOf(parent));
  if (!made.created) {
    UserMessages::Show(Window(), made.message, UserMessages::Icon::kWarning);
    return;
  }
  // The parent is expanded before the new child is inserted, so the new item is visible when it is
  // selected and opened for editing.
  tree_->expand(parent);
  QModelIndex folder = model->InsertFolder(parent, made.name);
  // The list shows the new folder too when it lists the parent.
  if (list_->ListMode() == MusicList::Mode::kFolderList && list_->ListedFolder() == model->PathOf(parent) &&
      list_->Model()->FindRow(made.name) < 0) {
    // The FindRow check keeps the row from being added twice if the listing already holds a folder
    // of that name.
    list_->Model()->AppendRow(FolderRow(made.name));
  }
  // The new item is selected and then opened in the editor, so the user can type its name straight
  // away.
  tree_->SelectItem(folder);
  tree_->EditItem(folder);
}

// Works only on a folder listing. When the drive table knows no drive for the folder, the new
// folder is made as if on a fixed volume.
void Browser::NewFolderInList() {
  if (list_->ListMode() != MusicList::Mode::kFolderList) {
    UserMessages::Show(Window(), std::string(browser_text::kNewFolderRefused), UserMessages::Icon::kWarning);
    return;
  }
  const std::string folder = list_->ListedFolder();
  const DriveEntry* drive = drives_.DriveOf(folder);
  NewFolderResult made = CreateNewFolder(folder, drive ? drive->volume : VolumeClass::kFixed);
  if (!made.created) {
    UserMessages::Show(Window(), made.message, UserMessages::Icon::kWarning);
    return;
  }
  int row = list_->Model()->AppendRow(FolderRow(made.name));
  QModelIndex current = tree_->CurrentItem();
  // The tree's current item gets a child only when its children are already loaded; an unloaded
  // item is left alone.
  if (current.isValid() && tree_->Model()->IsLoaded(current))
    tree_->Model()->InsertFolder(current, made.name);
  // The list takes the focus before its editor opens on the appended row.
  list_->setFocus();
  list_->EditRow(row);
}

// Falls back to the selected item rather than the current one; only folder items can be edited.
void Browser::RenameInTree(const QModelIndex& item) {
  QModelIndex index = item.isValid() ? item : tree_->SelectedItem();
  if (tree_->Model()->KindOf(index) != Kind::kFolder) return;  // drives, places and the like keep their names
  tree_->EditItem(index);
}

// Only the first selected row is opened for editing.
void Browser::RenameInList() {
  std::vector<int> rows = list_->SelectedRows();
  if (!rows.empty()) list_->EditRow(rows.front());
}

// Routes to the tree command when the tree has the keyboard focus, otherwise to the list.
void Browser::DeleteInFocus() {
  if (tree_->hasFocus()) {
    DeleteFolder();
  } else {
    DeleteSelection();
  }
}

void Browser::RenameInFocus() {
  if (tree_->hasFocus()) {
    RenameInTree();
  } else {
    RenameInList();
  }
}

// Ignores rows outside 0..rowCount()-1 and any list that is not a folder listing.
void Browser::RenameListRow(int row, const QString& text) {
  MusicListModel* model = list_->Model();
  if (list_->ListMode() != MusicList::Mode::kFolderList || row < 0 || row >= model->rowCount()) return;
  const MusicListRow old_row = model->Row(row);
  const std::string old_name = old_row.Name();
  // A name that is not UTF-8 shows with replacement characters: left as it
  // shows, it is left as it is.
  if (text == Utf8(old_name)) return;
  const std::string new_name = Bytes(text);
  const bool folder = old_row.IsFolder();
  // An empty name reopens the editor on the same row so the user can try again; an invalid name
  // only warns and leaves the row as it was.
  switch (CheckNewName(old_name, new_name)) {
    case NameCheck::kUnchanged:
      return;
    case NameCheck::kEmpty:
      UserMessages::Show(Window(), EmptyNameMessage(folder), UserMessages::Icon::kWarning);
      list_->EditRow(row);
      return;
    case NameCheck::kInvalid:
      UserMessages::Show(Window(), InvalidNameMessage(false), UserMessages::Icon::kWarning);
      return;
    case NameCheck::kRename:
      break;
  }
  // A non-zero result from RenameEntry means the rename failed, and the row keeps its old name.
  if (RenameEntry(list_->ListedFolder(), old_name, new_name) != 0) {
    UserMessages::Show(Window(), RenameFailedMessage(old_name), UserMessages::Icon::kWarning);
    return;
  }
  // Column 0 of the copied row holds the name; the other columns are kept.
  MusicListRow renamed = old_row;
  renamed.columns[0] = new_name;
  model->SetRow(row, renamed);
  // A renamed folder row also renames the child item with the old name under the tree's current
  // item, if such a child exists.
  if (folder) {
    QModelIndex child = tree_->Model()->ChildNamed(tree_->CurrentItem(), old_name);
    if (child.isValid()) tree_->Model()->RenameItem(child, new_name);
  }
  // Runs the list's selection handling again now that the row has changed.
  list_->OnSelectionChanged();
}

// The index is persistent, so it still follows the item if the model's rows change while the
// message boxes are open.
void Browser::RenameTreeItem(const QPersistentModelIndex& item, const QString& text) {
  FolderTreeModel* model = tree_->Model();
  if (!item.isValid() || model->KindOf(item) != Kind::kFolder) return;
  const std::string old_name = model->NameOf(item);
  if (text == Utf8(old_name)) return;
  const std::string new_name = Bytes(text);
  switch (CheckNewName(old_name, new_name)) {
    case NameCheck::kUnchanged:
      return;
    case NameCheck::kEmpty:
      UserMessages::Show(Window(), EmptyNameMessage(true), UserMessages::Icon::kWarning);
      tree_->EditItem(item);
      return;
    case NameCheck::kInvalid:
      UserMessages::Show(Window(), InvalidNameMessage(true), UserMessages::Icon::kWarning);
      return;
    case NameCheck::kRename:
      break;
  }
  // Both paths are read before the rename, because after RenameItem the item's path would carry
  // the new name.
  const QModelIndex parent = item.parent();
  const std::string parent_path = model->PathOf(parent);
  const std::string old_path = model->PathOf(item);
  if (RenameEntry(parent_path, old_name, new_name) != 0) {
    UserMessages::Show(Window(), RenameFailedMessage(old_name), UserMessages::Icon::kWarning);
    return;
  }
  model->RenameItem(item, new_name);
  // The list follows: it showed the renamed folder (or one inside it), or
  // the folder that holds it.
  const std::string listed = list_->ListedFolder();
  if (list_->ListMode() == MusicList::Mode::kFolderList) {
    // A prefix match covers the renamed folder and anything inside it. With parent "/m/", old path
    // "/m/a/" and listing "/m/a/b/", the new work path is "/m/" + "x" + "/" + "b/" = "/m/x/b/".
    if (listed.compare(0, old_path.size(), old_path) == 0) {
      work_path_ = parent_path + new_name + "/" + listed.substr(old_path.size());
      RelistCurrent();
    } else if (listed == parent_path) {
      // When the list shows the parent, only the matching row's name column is changed and nothing
      // is listed again.
      int row = list_->Model()->FindRow(old_name, true);
      if (row >= 0) {
        MusicListRow r = list_->Model()->Row(row);
        r.columns[0] = new_name;
        list_->Model()->SetRow(row, r);
      }
    }
  }
}

// Reports success only when the move into the desktop's Trash returns 0.
bool Browser::Trash(const std::string& path) { return zef::Trash().Move(path) == 0; }

// Trash failures are not errors at this point; they are gathered in `not_trashed` and dealt with
// after the loop.
std::vector<std::string> Browser::Delete(const std::vector<std::string>& paths, bool permanently,
                                         bool* failed) {
  std::vector<std::string> not_trashed;
  std::vector<std::string> remaining;
  std::vector<std::string> errors;
  // The wait cursor covers only the loop and is restored before any question or warning is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (const std::string& p : paths) {
    if (permanently) {
      if (int error = DeletePermanently(p); error != 0) {
        remaining.push_back(p);
        errors.push_back("'" + p + "': " + ErrorText(error));
      }
    } else if (!Trash(p)) {
      not_trashed.push_back(p);
    }
  }
  QApplication::restoreOverrideCursor();
  // What the Trash does not take is deleted for good only when the user
  // says so.
  if (!not_trashed.empty()) {
    // A single refused entry is named in the question; for more than one, only the count is given.
    std::string question =
        not_trashed.size() == 1
            ? FormatMessage(browser_text::kTrashRefused, {NameOf(not_trashed.front())})
            : FormatMessage(browser_text::kTrashRefusedMany, {std::to_string(not_trashed.size())});
    // On yes, the refused entries are deleted for good, and any that fail join `remaining` and
    // `errors`. On no, all of them stay in `remaining`.
    if (UserMessages::Ask(Window(), question)) {
      for (const std::string& p : not_trashed) {
        if (int error = DeletePermanently(p); error != 0) {
          remaining.push_back(p);
          errors.push_back("'" + p + "': " + ErrorText(error));
        }
      }
    } else {
      remaining.insert(remaining.end(), not_trashed.begin(), not_trashed.end());
    }
  }
  *failed = !errors.empty();
  // Only the first 8 errors are listed, each on its own line. `*failed` is true only when some
  // deletion returned an error, so entries the user chose to keep leave it false.
  if (!errors.empty()) {
    std::string text = "Some items could not be deleted:";
    for (size_t i = 0; i < errors.size() && i < 8; ++i) text += "\r\n" + errors[i];
    UserMessages::Show(Window(), text, UserMessages::Icon::kWarning);
  }
  return remaining;
}

// Works only on a folder listing and needs at least one selected row.
void Browser::DeleteSelection(bool permanently) {
  if (list_->ListMode() != MusicList::Mode::kFolderList) {
    UserMessages::Show(Window(), std::string(browser_text::kDriveCannotBeCopied),
                       UserMessages::Icon::kWarning);
    return;
  }
  std::vector<int> rows = list_->SelectedRows();
  if (rows.empty()) {
    UserMessages::Show(Window(), std::string(browser_text::kNoSelectedFile), UserMessages::Icon::kWarning);
    return;
  }
  std::vector<std::string> names, paths, folders;
  for (int row : rows) {
    const MusicListRow& r = list_->Model()->Row(row);
    names.push_back(r.Name());
    // Trailing slashes are stripped so these paths match the ListedFolder()+name strings checked
    // against `remaining` below.
    paths.push_back(WithoutSlash(list_->Model()->PathOf(row)));
    if (r.IsFolder()) folders.push_back(r.Name());
  }
  // DeleteQuestion is told whether the entries go to the Trash (`!permanently`) or are deleted for
  // good.
  if (!UserMessages::Ask(Window(), DeleteQuestion(names, !permanently))) return;
  bool failed = false;
  std::vector<std::string> remaining = Delete(paths, permanently, &failed);
  // Folders that went take their tree items with them.
  QModelIndex current = tree_->CurrentItem();
  // Only folders that are not in `remaining` lose their child item under the tree's current item.
  for (const std::string& name : folders) {
    const std::string path = list_->ListedFolder() + name;
    if (std::find(remaining.begin(), remaining.end(), path) != remaining.end()) continue;
    QModelIndex child = tree_->Model()->ChildNamed(current, name);
    if (child.isValid()) tree_->Model()->RemoveItem(child);
  }
  // Afterwards, reselect_ holds the names of what could not be deleted, so the next listing
  // selects them again.
  RelistCurrent();
  reselect_.clear();
  for (const std::string& p : remaining) reselect_.push_back(NameOf(p));
}

void Browser::DeleteFolder(const QModelIndex& item, bool permanently) {
  if (list_->ListMode() != MusicList::Mode::kFolderList) {
    UserMessages::Show(Window(), std::string(browser_text::kDriveCannotBeCopied),
                       UserMessages::Icon::kWarning);
    return;
  }
  // Persistent so the index still follows the item while the question is open.
  QPersistentModelIndex index = item.isValid() ? item : tree_->SelectedItem();
  FolderTreeModel* model = tree_->Model();
  // Drives and places get a warning; any other kind that is not a folder returns silently.
  if (model->KindOf(index) != Kind::kFolder) {
    if (model->KindOf(index) == Kind::kDrive || model->KindOf(index) == Kind::kPlace) {
      UserMessages::Show(Window(), std::string(browser_text::kDriveCannotBeDeleted),
                         UserMessages::Icon::kWarning);
    }
    return;
  }
  const std::string path = WithoutSlash(model->PathOf(index));
  if (!UserMessages::Ask(Window(), DeleteQuestion({NameOf(path)}, !permanently))) return;
  const QPersistentModelIndex parent = index.parent();
  const std::string listed = list_->ListedFolder();
  // Compares against path + "/" so the check matches the folder itself and its subfolders only.
  // With path "/m/a", the listing "/m/a/x/" matches and "/m/ab/" does not.
  const bool was_listed = listed.compare(0, path.size() + 1, path + "/") == 0;
  bool failed = false;
  // A non-empty result with `failed` false means the user declined to delete for good what the
  // Trash refused, so nothing changes.
  if (!Delete({path}, permanently, &failed).empty()) {
    if (!failed) return;  // kept, as the user chose
    // After a real failure the parent is selected and its children are read again, so the tree
    // shows whatever part of the folder is still there.
    tree_->SelectItem(parent);
    model->RefreshChildren(parent);
    tree_->expand(parent);
    UserMessages::Show(Window(), std::string(browser_text::kDeleteFolderFailed),
                       UserMessages::Icon::kWarning);
    return;
  }
  // When the listed folder was inside the deleted one, selecting the parent lists the parent; when
  // the parent was already listed, it is listed again.
  model->RemoveItem(index);
  if (was_listed) {
    tree_->SelectItem(parent);  // lists it
  } else if (listed == model->PathOf(parent)) {
    RelistCurrent();
  }
}

}  // namespace zef
