// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <memory>
#include <string>
#include <vector>

#include "browser/drive_table.h"

namespace zef {

// The items of the folder tree: the desktop, the computer with one item per
// drive (mounted volume), the folders below each drive, read when their
// parent is first expanded and again on every later expansion, and the
// network with the user's network places. Folder names are kept as the
// file system spells them.
class FolderTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum class Kind { kDesktop, kComputer, kDrive, kFolder, kNetwork, kPlace };

  explicit FolderTreeModel(QObject* parent = nullptr);
  ~FolderTreeModel() override;

  // Replaces every item: the desktop, the computer with the table's drives,
  // the network with `places`.
  void Rebuild(const DriveTable& table, const std::vector<NetworkPlace>& places);
  // Updates the drive items' texts (labels, kinds) from a newer table.
  void UpdateDrives(const DriveTable& table);

  QModelIndex DesktopIndex() const;
  QModelIndex ComputerIndex() const;
  QModelIndex NetworkIndex() const;

  Kind KindOf(const QModelIndex& index) const;
  // The folder an item stands for, ending with "/"; empty for the desktop,
  // the computer and the network.
  std::string PathOf(const QModelIndex& index) const;
  // The name of a folder item (its last path component) or the text of
  // any other item.
  std::string NameOf(const QModelIndex& index) const;
  VolumeClass VolumeOf(const QModelIndex& index) const;
  bool IsLoaded(const QModelIndex& index) const;

  // Reads an item's sub-folders again: items of folders that are gone are
  // removed, new ones inserted in order, the others kept with what is
  // loaded below them. False when the folder cannot be read.
  bool RefreshChildren(const QModelIndex& index);
  // The item of a folder path (ending with "/" or not), reading folders
  // and creating items along the way as needed; invalid when no drive or
  // place holds the path or a folder on the way does not exist.
  QModelIndex FindPath(const std::string& path);
  QModelIndex ChildNamed(const QModelIndex& parent, const std::string& name) const;
  // A folder item's new name after its folder was renamed; keeps its place
  // in the order.
  QModelIndex RenameItem(const QModelIndex& index, const std::string& name);
  void RemoveItem(const QModelIndex& index);
  // Inserts an item for the new folder `name` below `parent` (if not there).
  QModelIndex InsertFolder(const QModelIndex& parent, const std::string& name);
  // The item shown with an open folder (the one listed).
  void SetCurrent(const QModelIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const Node* node) const;
  std::string NodePath(const Node* node) const;
  std::unique_ptr<Node> MakeFolder(Node* parent, std::string name) const;
  int InsertPosition(const Node* parent, const std::string& name) const;
  void Load(Node* node);

  std::unique_ptr<Node> root_;
  const Node* current_ = nullptr;
};

}  // namespace zef
