// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window_messages.h"

namespace zef {

enum class FileOpKind { kMove = 1, kCopy = 2 };

// Where a drag started: selected rows of the music list, or a folder of the
// tree.
enum class DragSource { kListRows = 1, kTreeFolder = 2 };
// Where it was dropped.
enum class DropOn { kListFolderRow, kTreeItem, kListBackground };

struct DraggedItem {
  std::string path;  // without a trailing "/"
  bool folder = false;
};

struct DropRequest {
  DragSource source = DragSource::kListRows;
  std::vector<DraggedItem> items;
  DropOn on = DropOn::kListFolderRow;
  std::string target;  // the target folder, ending with "/"; empty for a tree item outside the file system
  std::string target_name;      // the folder row's name or the tree item's text
  bool target_is_root = false;  // the target is a volume's root
  std::string listed_folder;    // the folder the list shows, ending with "/"
};

struct DropDecision {
  enum class Action {
    kCancel,  // nothing happens, nothing is said
    kRefuse,  // `text` is shown with a stop icon, nothing happens
    kAsk,     // `text` is the question; on yes the operation runs
    kRun,     // the operation runs without a question
  };
  Action action = Action::kCancel;
  std::string text;
  FileOpKind op = FileOpKind::kMove;
  std::string target;  // the folder the items go to, ending with "/"
  WindowMessage refresh = WindowMessage::kRelistTreeItem;
  bool refresh_needed = true;
};

// Whether two paths lie on the same volume (a move, rather than a copy).
using SameVolumeTest = std::function<bool(const std::string&, const std::string&)>;
// The real test: both paths' volumes by their device numbers.
bool SameVolume(const std::string& a, const std::string& b);

// The checks and the question of a drop inside the window. Beyond the
// checks of each kind of drop, a folder is never moved or copied into
// itself or one of its sub-folders, nor into the folder that already holds
// it.
DropDecision DecideDrop(const DropRequest& request, const SameVolumeTest& same_volume = SameVolume);

// Files dropped from another program onto the list (`on_tree` false: into
// the listed folder or the folder row dropped on) or onto a tree item. Moves
// when the target and the first dropped path are on the same volume,
// otherwise copies; no question. `target_is_current` tells whether the tree
// item is the listed one (the list then needs listing again).
DropDecision DecideExternalDrop(const std::vector<std::string>& paths, const std::string& target,
                                bool on_tree, bool target_is_current,
                                const SameVolumeTest& same_volume = SameVolume);

// The folder to list after a move: when the listed folder was one of the
// moved folders or lay inside one, the same folder at its new place below
// `target`; otherwise the listed folder itself.
std::string FolderAfterMove(const std::string& listed_folder, const std::vector<DraggedItem>& moved,
                            const std::string& target);

// `path` is `folder` or lies inside it (both compared with their links
// resolved and without trailing separators).
bool IsSameOrInside(const std::string& path, const std::string& folder);

}  // namespace zef
