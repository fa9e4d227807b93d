// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <string_view>
#include <vector>

#include "browser/list_sorter.h"
#include "browser/music_list_row.h"

namespace zef {

// The rows of the music list and what the list shows of them in each list
// mode: the drive list ("Name", "Type", "Disk Size", "Free Space"), the
// folder list ("Name", "Marking", "Size", "Time") and the list of network
// places ("Name").
class MusicListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class Mode { kNone = 0, kDriveList = 1, kFolderList = 2, kPlaceList = 3 };

  explicit MusicListModel(QObject* parent = nullptr);

  // Replaces every row. `folder` is the listed folder (ending with "/"),
  // empty for the drive and place lists.
  void SetListing(Mode mode, std::string folder, std::vector<MusicListRow> rows);
  void Clear();

  Mode ListMode() const { return mode_; }
  const std::string& Folder() const { return folder_; }
  const std::vector<MusicListRow>& Rows() const { return rows_; }
  const MusicListRow& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
  // The full path of a folder or music file row (folders end with "/"); a
  // drive or place row's target.
  std::string PathOf(int row) const;
  // The row of the entry `name`, compared exactly or without regard to
  // case; -1 when there is none.
  int FindRow(std::string_view name, bool ignore_case = false) const;

  void SetRow(int row, MusicListRow value);
  // Adds a row at the end; returns its number.
  int AppendRow(MusicListRow value);
  void RemoveRow(int row);

  // Sorts the rows (folders first); selections and other persistent
  // indexes follow their rows.
  void Sort(int column, bool ascending, SortKind kind);
  // Column widths of the current mode, in pixels.
  std::vector<int> ColumnWidths() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  Mode mode_ = Mode::kNone;
  std::string folder_;
  std::vector<MusicListRow> rows_;
};

}  // namespace zef
