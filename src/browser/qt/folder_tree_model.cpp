// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/folder_tree_model.h"

#include <sys/stat.h>

#include <QMimeData>
#include <algorithm>

#include "browser/folder_reader.h"
#include "browser/list_sorter.h"
#include "browser/qt/browser_icons.h"
#include "browser/qt/drag_payload.h"

namespace zef {

// One tree item. row must equal the item's position in its parent's children, because IndexOf
// builds indexes from it; so every insert, erase or move is followed by Renumber. has_children is
// only a guess until loaded is set; hasChildren uses the real child list after that.
struct FolderTreeModel::Node {
  Kind kind = Kind::kFolder;
  std::string name;  // folders: the name's bytes; other items: their text
  std::string path;  // drives and places: their folder, ending with "/"
  VolumeClass volume = VolumeClass::kFixed;
  Node* parent = nullptr;
  int row = 0;
  std::vector<std::unique_ptr<Node>> children;
  bool loaded = false;
  bool has_children = false;

  void Renumber() {
    for (size_t i = 0; i < children.size(); ++i) children[i]->row = static_cast<int>(i);
  }
};

namespace {

// Appends "/" only when it is missing: "/mnt/a" becomes "/mnt/a/", "/mnt/a/" stays as it is, and
// "" becomes "/".
std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

// False when stat fails for any reason, such as a missing path or no permission, as well as for
// entries that are not directories.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Items that may hold folder items below them. The desktop, the computer and the network have
// fixed children set by Rebuild and are never read from disk.
bool HoldsFolders(FolderTreeModel::Kind kind) {
  return kind == FolderTreeModel::Kind::kDrive || kind == FolderTreeModel::Kind::kFolder ||
         kind == FolderTreeModel::Kind::kPlace;
}

}  // namespace

FolderTreeModel::FolderTreeModel(QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Node>()) {}

FolderTreeModel::~FolderTreeModel() = default;

// The desktop, computer and network names come from the first, second and last entries of the
// table. current_ is cleared because the reset frees every old node. Desktop and computer are
// marked loaded so fetchMore never reads them. Each drive and place starts unloaded with an
// expander, which Load corrects on its first expansion.
void FolderTreeModel::Rebuild(const DriveTable& table, const std::vector<NetworkPlace>& places) {
  beginResetModel();
  root_ = std::make_unique<Node>();
  current_ = nullptr;
  auto desktop = std::make_unique<Node>();
  desktop->kind = Kind::kDesktop;
  desktop->name = table.Entries().front().display_name;
  desktop->parent = root_.get();
  desktop->loaded = desktop->has_children = true;

  auto computer = std::make_unique<Node>();
  computer->kind = Kind::kComputer;
  computer->name = table.Entries()[1].display_name;
  computer->parent = desktop.get();
  computer->loaded = computer->has_children = true;
  for (const DriveEntry& d : table.Drives()) {
    auto drive = std::make_unique<Node>();
    drive->kind = Kind::kDrive;
    drive->name = d.drive_text.empty() ? d.label : d.drive_text + " " + d.label;
    drive->path = d.root;
    drive->volume = d.volume;
    drive->parent = computer.get();
    drive->has_children = true;  // until read
    computer->children.push_back(std::move(drive));
  }
  computer->Renumber();

  auto network = std::make_unique<Node>();
  network->kind = Kind::kNetwork;
  network->name = table.Entries().back().display_name;
  network->parent = desktop.get();
  network->loaded = true;
  for (const NetworkPlace& p : places) {
    auto place = std::make_unique<Node>();
    place->kind = Kind::kPlace;
    place->name = p.name;
    place->path = p.path;
    place->volume = VolumeClass::kNetwork;
    place->parent = network.get();
    place->has_children = true;
    network->children.push_back(std::move(place));
  }
  network->has_children = !network->children.empty();
  network->Renumber();

  desktop->children.push_back(std::move(computer));
  desktop->children.push_back(std::move(network));
  desktop->Renumber();
  root_->children.push_back(std::move(desktop));
  root_->loaded = root_->has_children = true;
  endResetModel();
}

// Matches drive items to table entries by root path and emits dataChanged only for items whose
// text really changed. Drives that were added to or removed from the table are not handled here.
void FolderTreeModel::UpdateDrives(const DriveTable& table) {
  Node* computer = NodeOf(ComputerIndex());
  if (!computer) return;
  for (auto& child : computer->children) {
    for (const DriveEntry& d : table.Drives()) {
      if (d.root != child->path) continue;
      std::string text = d.drive_text.empty() ? d.label : d.drive_text + " " + d.label;
      if (text != child->name) {
        child->name = text;
        QModelIndex i = IndexOf(child.get());
        emit dataChanged(i, i);
      }
    }
  }
}

// The desktop is the only child of the hidden root, so it is always row 0.
QModelIndex FolderTreeModel::DesktopIndex() const {
  return root_->children.empty() ? QModelIndex() : createIndex(0, 0, root_->children[0].get());
}

QModelIndex FolderTreeModel::ComputerIndex() const {
  QModelIndex d = DesktopIndex();
  return d.isValid() ? index(0, 0, d) : QModelIndex();
}

QModelIndex FolderTreeModel::NetworkIndex() const {
  QModelIndex d = DesktopIndex();
  return d.isValid() ? index(1, 0, d) : QModelIndex();
}

FolderTreeModel::Node* FolderTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

// The hidden root maps to the invalid index, as Qt expects for the top level.
QModelIndex FolderTreeModel::IndexOf(const Node* node) const {
  if (!node || node == root_.get()) return {};
  return createIndex(node->row, 0, const_cast<Node*>(node));
}

FolderTreeModel::Kind FolderTreeModel::KindOf(const QModelIndex& index) const {
  Node* n = NodeOf(index);
  return n ? n->kind : Kind::kDesktop;
}

// Builds a folder's path by walking up to its drive or place, whose stored root ends the
// recursion. For example, a drive at "/mnt/usb/" with folder "Rock" and below it "Music" gives
// "/mnt/usb/Rock/Music/". Desktop, computer and network give "".
std::string FolderTreeModel::NodePath(const Node* node) const {
  if (!node) return {};
  if (node->kind == Kind::kDrive || node->kind == Kind::kPlace) return node->path;
  if (node->kind != Kind::kFolder) return {};
  return NodePath(node->parent) + node->name + "/";
}

std::string FolderTreeModel::PathOf(const QModelIndex& index) const { return NodePath(NodeOf(index)); }

std::string FolderTreeModel::NameOf(const QModelIndex& index) const {
  Node* n = NodeOf(index);
  return n ? n->name : std::string();
}

VolumeClass FolderTreeModel::VolumeOf(const QModelIndex& index) const {
  Node* n = NodeOf(index);
  return n ? n->volume : VolumeClass::kFixed;
}

bool FolderTreeModel::IsLoaded(const QModelIndex& index) const {
  Node* n = NodeOf(index);
  return n && n->loaded;
}

// The new item copies its parent's volume class, so a whole subtree below a network place counts
// as network.
std::unique_ptr<FolderTreeModel::Node> FolderTreeModel::MakeFolder(Node* parent, std::string name) const {
  auto node = std::make_unique<Node>();
  node->kind = Kind::kFolder;
  node->name = std::move(name);
  node->volume = parent->volume;
  node->parent = parent;
  // Network folders are not looked into ahead: that could take long.
  node->has_children = node->volume == VolumeClass::kNetwork || HasSubfolders(NodePath(node.get()));
  return node;
}

// Binary search for the slot that keeps children ordered by their case-folded key, with ties
// broken by the raw bytes. This is the same order that Load sorts into, so the children must
// already be in that order.
int FolderTreeModel::InsertPosition(const Node* parent, const std::string& name) const {
  const std::string key = FoldCase(name);
  auto it = std::partition_point(parent->children.begin(), parent->children.end(), [&](const auto& child) {
    std::string k = FoldCase(child->name);
    return k < key || (k == key && child->name < name);
  });
  return static_cast<int>(it - parent->children.begin());
}

// Reads a folder's subfolders once and appends them as children. A drive that is not ready returns
// before loaded is set, so canFetchMore stays true and the next expansion tries again. When the
// read gives no names, the node is still marked loaded and its expander is dropped through
// dataChanged.
void FolderTreeModel::Load(Node* node) {
  if (!HoldsFolders(node->kind)) return;
  const std::string path = NodePath(node);
  if (node->kind == Kind::kDrive && !DriveReady(path)) return;  // refused; tried again on the next expansion
  int error = 0;
  std::vector<std::string> names = ReadSubfolders(path, &error);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string ka = FoldCase(a), kb = FoldCase(b);
    return ka != kb ? ka < kb : a < b;
  });
  node->loaded = true;
  if (names.empty()) {
    node->has_children = false;
    QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
    return;
  }
  // Rows are inserted from 0 because an unloaded node has no children yet.
  beginInsertRows(IndexOf(node), 0, static_cast<int>(names.size()) - 1);
  for (std::string& n : names) node->children.push_back(MakeFolder(node, std::move(n)));
  node->Renumber();
  node->has_children = true;
  endInsertRows();
}

// For an unloaded node, this does a first Load and reports whether it happened. Otherwise it syncs
// with the disk. Items whose folder is gone are removed, walking from the end so the remaining
// indexes stay valid. Surviving items keep their loaded subtrees.
bool FolderTreeModel::RefreshChildren(const QModelIndex& index) {
  Node* node = NodeOf(index);
  if (!node || !HoldsFolders(node->kind)) return false;
  if (!node->loaded) {
    Load(node);
    return node->loaded;
  }
  int error = 0;
  std::vector<std::string> names = ReadSubfolders(NodePath(node), &error);
  if (error != 0) return false;
  // Sorted plainly, by bytes, only so binary_search can test membership. The children themselves
  // stay in folded order.
  std::sort(names.begin(), names.end());
  for (int i = static_cast<int>(node->children.size()) - 1; i >= 0; --i) {
    if (std::binary_search(names.begin(), names.end(), node->children[i]->name)) continue;
    beginRemoveRows(index, i, i);
    if (current_ && current_ == node->children[i].get()) current_ = nullptr;
    node->children.erase(node->children.begin() + i);
    node->Renumber();
    endRemoveRows();
  }
  for (const std::string& name : names) {
    if (ChildNamed(index, name).isValid()) continue;
    // New folders go through InsertFolder, which places each one at its ordered position.
    InsertFolder(index, name);
  }
  node->has_children = !node->children.empty();
  emit dataChanged(index, index);
  return true;
}

QModelIndex FolderTreeModel::ChildNamed(const QModelIndex& parent, const std::string& name) const {
  Node* node = NodeOf(parent);
  if (!node) return {};
  for (const auto& child : node->children) {
    if (child->name == name) return IndexOf(child.get());
  }
  return {};
}

// Returns the existing item when the name is already there. An unloaded parent is loaded first and
// checked again, because the read may already bring the folder in; inserting it directly would
// list it twice.
QModelIndex FolderTreeModel::InsertFolder(const QModelIndex& parent, const std::string& name) {
  Node* node = NodeOf(parent);
  if (!node || !HoldsFolders(node->kind)) return {};
  if (QModelIndex existing = ChildNamed(parent, name); existing.isValid()) return existing;
  if (!node->loaded) {
    Load(node);
    if (QModelIndex loaded = ChildNamed(parent, name); loaded.isValid()) return loaded;
  }
  int at = InsertPosition(node, name);
  beginInsertRows(parent, at, at);
  node->children.insert(node->children.begin() + at, MakeFolder(node, name));
  node->Renumber();
  node->has_children = true;
  endInsertRows();
  return IndexOf(node->children[static_cast<size_t>(at)].get());
}

// Only folder items can be renamed. Rows are moved only when the ordered position changes;
// otherwise only the text is updated.
QModelIndex FolderTreeModel::RenameItem(const QModelIndex& index, const std::string& name) {
  Node* node = NodeOf(index);
  if (!node || node->kind != Kind::kFolder) return index;
  Node* parent = node->parent;
  const QModelIndex parent_index = IndexOf(parent);
  const int from = node->row;
  node->name = name;
  // Its place among the others, found without itself.
  std::unique_ptr<Node> self = std::move(parent->children[static_cast<size_t>(from)]);
  parent->children.erase(parent->children.begin() + from);
  // to is a slot among the other children. Qt's move destination counts rows before the move, so a
  // downward move adds one. For example, moving row 1 to slot 3 passes 4. beginMoveRows refusing
  // the move leaves the item at its old row with the new name.
  const int to = InsertPosition(parent, name);
  parent->children.insert(parent->children.begin() + from, std::move(self));
  if (to != from && beginMoveRows(parent_index, from, from, parent_index, to > from ? to + 1 : to)) {
    self = std::move(parent->children[static_cast<size_t>(from)]);
    parent->children.erase(parent->children.begin() + from);
    parent->children.insert(parent->children.begin() + to, std::move(self));
    parent->Renumber();
    endMoveRows();
  }
  QModelIndex moved = IndexOf(node);
  emit dataChanged(moved, moved);
  return moved;
}

// Only folder items can be removed. Erasing the item frees its whole subtree. The parent gets
// dataChanged so its expander can disappear when it has no children left.
void FolderTreeModel::RemoveItem(const QModelIndex& index) {
  Node* node = NodeOf(index);
  if (!node || node->kind != Kind::kFolder) return;
  Node* parent = node->parent;
  QModelIndex parent_index = IndexOf(parent);
  beginRemoveRows(parent_index, node->row, node->row);
  if (current_ == node) current_ = nullptr;
  parent->children.erase(parent->children.begin() + node->row);
  parent->Renumber();
  endRemoveRows();
  parent->has_children = !parent->children.empty();
  emit dataChanged(parent_index, parent_index);
}

// Both the old and the new item get a decoration change, so the open-folder icon moves from one to
// the other.
void FolderTreeModel::SetCurrent(const QModelIndex& index) {
  const Node* old = current_;
  current_ = NodeOf(index);
  if (old) {
    QModelIndex i = IndexOf(old);
    emit dataChanged(i, i, {Qt::DecorationRole});
  }
  if (current_) emit dataChanged(index, index, {Qt::DecorationRole});
}

// Returns invalid for relative paths. A path under no drive or place root also gives invalid.
QModelIndex FolderTreeModel::FindPath(const std::string& path_in) {
  if (path_in.empty() || path_in[0] != '/') return {};
  const std::string path = WithSlash(path_in);
  // The drive or place with the longest root that holds the path.
  const Node* best = nullptr;
  for (QModelIndex holder : {ComputerIndex(), NetworkIndex()}) {
    Node* h = NodeOf(holder);
    if (!h) continue;
    for (const auto& child : h->children) {
      // A root matches when it is a prefix of the path. The longest match wins: for "/media/x/a/",
      // a drive at "/media/x/" beats one at "/".
      if (path.compare(0, child->path.size(), child->path) == 0 &&
          (!best || child->path.size() > best->path.size())) {
        best = child.get();
      }
    }
  }
  if (!best) return {};
  QModelIndex at = IndexOf(best);
  size_t pos = best->path.size();
  // Because path ends with "/", each find hits a slash. For example, for "/media/x/a/b/" under
  // "/media/x/" the walk visits "a" and then "b". Empty parts (from "//") and "." are skipped, and
  // ".." gives up.
  while (pos < path.size()) {
    size_t slash = path.find('/', pos);
    std::string name = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") return {};
    QModelIndex child = ChildNamed(at, name);
    if (!child.isValid()) {
      // Checks the disk before creating an item, so a name that is not an existing folder gives
      // invalid.
      if (!IsFolder(PathOf(at) + name)) return {};
      child = InsertFolder(at, name);  // a hidden folder or one made since the last reading
    }
    at = child;
  }
  return at;
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
  Node* p = parent.isValid() ? NodeOf(parent) : root_.get();
  if (!p || column != 0 || row < 0 || row >= static_cast<int>(p->children.size())) return {};
  return createIndex(row, 0, p->children[static_cast<size_t>(row)].get());
}

// Children of the hidden root, which means the desktop, have no parent index.
QModelIndex FolderTreeModel::parent(const QModelIndex& child) const {
  Node* n = NodeOf(child);
  if (!n || !n->parent || n->parent == root_.get()) return {};
  return IndexOf(n->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const {
  Node* p = parent.isValid() ? NodeOf(parent) : root_.get();
  return p ? static_cast<int>(p->children.size()) : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const {
  Node* n = NodeOf(index);
  if (!n) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The name's bytes are decoded as UTF-8 using the explicit length.
      return QString::fromUtf8(n->name.data(), static_cast<qsizetype>(n->name.size()));
    case Qt::ToolTipRole:
      if (n->kind == Kind::kDrive || n->kind == Kind::kPlace) return QString::fromUtf8(n->path.c_str());
      return {};
    case Qt::DecorationRole:
      switch (n->kind) {
        case Kind::kDesktop:
          return BrowserIcons::Desktop();
        case Kind::kComputer:
          return BrowserIcons::Computer();
        case Kind::kNetwork:
          return BrowserIcons::Network();
        case Kind::kDrive:
          return BrowserIcons::Drive(n->volume);
        case Kind::kPlace:
          return BrowserIcons::Drive(VolumeClass::kNetwork);
        case Kind::kFolder:
          // Only folder items change icon for the listed folder.
          return n == current_ ? BrowserIcons::OpenFolder() : BrowserIcons::Folder();
      }
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const {
  Node* n = NodeOf(index);
  if (!n) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (HoldsFolders(n->kind)) f |= Qt::ItemIsDropEnabled;
  if (n->kind == Kind::kFolder) f |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
  return f;
}

// The invalid index means the hidden root.
bool FolderTreeModel::hasChildren(const QModelIndex& parent) const {
  Node* p = parent.isValid() ? NodeOf(parent) : root_.get();
  if (!p) return false;
  return p->loaded ? !p->children.empty() : p->has_children;
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const {
  Node* p = NodeOf(parent);
  return p && !p->loaded && HoldsFolders(p->kind);
}

void FolderTreeModel::fetchMore(const QModelIndex& parent) {
  if (Node* p = NodeOf(parent); p && !p->loaded) Load(p);
}

QStringList FolderTreeModel::mimeTypes() const { return {kDragFormat, QStringLiteral("text/uri-list")}; }

QMimeData* FolderTreeModel::mimeData(const QModelIndexList& indexes) const {
  // Only the first index is used, and only when it is a folder item.
  if (indexes.isEmpty() || KindOf(indexes.front()) != Kind::kFolder) return nullptr;
  std::string path = PathOf(indexes.front());
  // Drops the trailing slash, so "/mnt/usb/Music/" is carried as "/mnt/usb/Music".
  path.pop_back();
  DragPayload payload;
  payload.source = DragSource::kTreeFolder;
  payload.items.push_back({path, true});
  return payload.ToMime();
}

Qt::DropActions FolderTreeModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// Accepts a drop onto a drive, folder or place when either format is present. Whether the drop
// really happens is decided elsewhere.
bool FolderTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                      const QModelIndex& parent) const {
  Node* n = NodeOf(parent);
  return n && HoldsFolders(n->kind) && data &&
         (data->hasFormat(kDragFormat) || data->hasFormat("text/uri-list"));
}

bool FolderTreeModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) {
  // The tree view decides and carries out drops with the user's questions.
  return false;
}

}  // namespace zef
