// SPDX-License-Identifier: GPL-3.0-or-later
// Drops onto the browser: drags inside the window and files from other
// programs, checked, asked about and carried out.
#include <QMimeData>

#include "browser/qt/browser.h"
#include "browser/qt/drag_payload.h"
#include "browser/qt/file_operation_dialog.h"
#include "browser/qt/user_messages.h"

namespace zef {
namespace {

using Kind = FolderTreeModel::Kind;

}  // namespace

// Ignored unless the list shows a folder. A row that is out of range or not a folder counts as the
// background, so a drop on a file row with listed folder "/m/" targets "/m/".
void Browser::DropOnList(const QMimeData* mime, int row) {
  if (list_->ListMode() != MusicList::Mode::kFolderList) return;
  MusicListModel* model = list_->Model();
  const bool on_row = row >= 0 && row < model->rowCount() && model->Row(row).IsFolder();
  const std::string target = on_row ? model->PathOf(row) : list_->ListedFolder();
  // A payload from inside the window goes through DecideDrop; anything else is treated as files
  // from another program.
  if (std::optional<DragPayload> payload = DragPayload::FromMime(mime)) {
    DropRequest request;
    request.source = payload->source;
    request.items = payload->items;
    request.on = on_row ? DropOn::kListFolderRow : DropOn::kListBackground;
    request.target = target;
    // The target name stays empty for a drop on the background.
    request.target_name = on_row ? model->Row(row).Name() : std::string();
    request.listed_folder = list_->ListedFolder();
    Execute(DecideDrop(request), request.items);
    return;
  }
  DropFiles(mime, target, false, true);
}

// A drop on an invalid index does nothing. Drives and places are marked as roots for DecideDrop.
void Browser::DropOnTree(const QMimeData* mime, const QModelIndex& item) {
  FolderTreeModel* model = tree_->Model();
  if (!item.isValid()) return;
  const std::string target = model->PathOf(item);
  if (std::optional<DragPayload> payload = DragPayload::FromMime(mime)) {
    DropRequest request;
    request.source = payload->source;
    request.items = payload->items;
    request.on = DropOn::kTreeItem;
    request.target = target;
    request.target_name = model->NameOf(item);
    request.target_is_root = model->KindOf(item) == Kind::kDrive || model->KindOf(item) == Kind::kPlace;
    request.listed_folder = list_->ListedFolder();
    Execute(DecideDrop(request), request.items);
    return;
  }
  // The target counts as listed when the dropped-on item is the tree's current item.
  DropFiles(mime, target, true, item == tree_->CurrentItem());
}

// Nothing happens when the data carries no local paths.
void Browser::DropFiles(const QMimeData* mime, const std::string& target, bool on_tree, bool target_listed) {
  std::vector<std::string> paths = DroppedLocalPaths(mime);
  if (paths.empty()) return;
  std::vector<DraggedItem> items;
  for (const std::string& p : paths) items.push_back({p, false});
  Execute(DecideExternalDrop(paths, target, on_tree, target_listed), items);
}

// kCancel returns silently, kRefuse shows the text with a stop icon, kAsk runs only on yes, and
// kRun goes ahead without asking.
void Browser::Execute(const DropDecision& decision, const std::vector<DraggedItem>& items) {
  using Action = DropDecision::Action;
  switch (decision.action) {
    case Action::kCancel:
      return;
    case Action::kRefuse:
      UserMessages::Show(Window(), decision.text, UserMessages::Icon::kStop);
      return;
    case Action::kAsk:
      if (!UserMessages::Ask(Window(), decision.text)) return;
      break;
    case Action::kRun:
      break;
  }
  // Where the list must go when the folder it shows is moved away.
  const std::string listed = list_->ListedFolder();
  // The folder to follow is worked out from the listed folder before the operation runs.
  const std::string follow = FolderAfterMove(listed, items, decision.target);
  std::vector<std::string> sources;
  for (const DraggedItem& item : items) sources.push_back(item.path);
  FileOpResult result = RunFileOperation(decision.op, sources, decision.target, Window());
  // The work path moves only after a move that succeeded and carried the listed folder somewhere
  // else.
  if (decision.op == FileOpKind::kMove && follow != listed && result.Succeeded()) work_path_ = follow;
  // Whatever was done, even in part, shows: the refresh runs unless
  // nothing at all happened.
  if (!decision.refresh_needed || (result.finished == 0 && result.errors.empty())) return;
  if (decision.refresh == WindowMessage::kRebuildTree) {
    Post(WindowMessage::kRebuildTree);
  } else {
    Post(WindowMessage::kRelistTreeItem);
  }
}

}  // namespace zef
