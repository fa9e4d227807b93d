// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/music_list_model.h"

#include <QBrush>
#include <QColor>
#include <QMimeData>
#include <algorithm>

#include "browser/browser_texts.h"
#include "browser/qt/browser_icons.h"
#include "browser/qt/drag_payload.h"
#include "lyrics/model_catalogue.h"

namespace zef {
namespace {

// Takes the byte length from the string itself, so the text is converted exactly as stored rather
// than up to a first zero byte.
QString Text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A `string_view` need not end in a zero byte, so the explicit size is what keeps the conversion
// within the header name.
QString Header(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

MusicListModel::MusicListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The column count depends on the mode (see `ColumnWidths`), so a change of mode also changes the
// header.
void MusicListModel::SetListing(Mode mode, std::string folder, std::vector<MusicListRow> rows) {
  beginResetModel();
  const bool columns_change = mode != mode_;
  mode_ = mode;
  folder_ = std::move(folder);
  rows_ = std::move(rows);
  endResetModel();
  // Emitted after the reset so that `columnCount` already reflects the new mode; with no columns
  // (kNone), `max` keeps the range at 0..0 instead of 0..-1.
  if (columns_change) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

// Keeps the mode and folder and drops only the rows, so the header and columns stay as they were.
void MusicListModel::Clear() { SetListing(mode_, folder_, {}); }

std::string MusicListModel::PathOf(int row) const {
  const MusicListRow& r = Row(row);
  // Drive and place rows carry their own target; every other row is its name joined to the listed
  // folder, e.g. folder "/music/" and folder row "pop" give "/music/pop/".
  if (r.kind == MusicListRow::Kind::kDrive || r.kind == MusicListRow::Kind::kPlace) return r.target;
  return folder_ + r.Name() + (r.IsFolder() ? "/" : "");
}

int MusicListModel::FindRow(std::string_view name, bool ignore_case) const {
  // The wanted name is folded once, outside the loop; each row's name is still folded on every
  // comparison. With duplicate names the first row in the current order wins.
  std::string folded = ignore_case ? FoldCase(name) : std::string();
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (ignore_case ? FoldCase(rows_[i].Name()) == folded : rows_[i].Name() == name)
      return static_cast<int>(i);
  }
  return -1;
}

void MusicListModel::SetRow(int row, MusicListRow value) {
  // `at` throws for a row outside the list, so a stale row number fails loudly instead of writing
  // past the end.
  rows_.at(static_cast<size_t>(row)) = std::move(value);
  emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

int MusicListModel::AppendRow(MusicListRow value) {
  int row = static_cast<int>(rows_.size());
  // The begin/end pair tells attached views and selections about the new row before and after it
  // exists; without it, views would not show the row.
  beginInsertRows({}, row, row);
  rows_.push_back(std::move(value));
  endInsertRows();
  return row;
}

void MusicListModel::RemoveRow(int row) {
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void MusicListModel::Sort(int column, bool ascending, SortKind kind) {
  // Announcing a layout change, rather than a reset, lets the view keep its selection and current
  // item across the sort.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const size_t n = rows_.size();
  // `from[i]` is the old position of the row that ends up at `i`; the loop inverts it. Example:
  // from = {2, 0, 1} gives new_position = {1, 2, 0}, so old row 2 moves to 0.
  std::vector<size_t> from = SortRows(rows_, column, ascending, kind);
  std::vector<int> new_position(n);
  for (size_t i = 0; i < n; ++i) new_position[from[i]] = static_cast<int>(i);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before) {
    // Each persistent index keeps its column and moves to its row's new position; indexes that are
    // invalid or beyond the rows become invalid.
    after.push_back(i.isValid() && static_cast<size_t>(i.row()) < n ? index(new_position[i.row()], i.column())
                                                                    : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> MusicListModel::ColumnWidths() const {
  switch (mode_) {
    case Mode::kDriveList:
      // These lists also fix the column count: four columns for drives and folders, one for
      // places, none without a mode.
      return {180, 120, 90, 80};
    case Mode::kFolderList:
      return {260, 90, 80, 83};
    case Mode::kPlaceList:
      return {250};
    default:
      return {};
  }
}

int MusicListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MusicListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(ColumnWidths().size());
}

QVariant MusicListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const MusicListRow& r = rows_[static_cast<size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Text(r.columns[static_cast<size_t>(column)]);
    case Qt::ToolTipRole:
      // Only a music file's name cell with a non-empty sixth column gets a tooltip, which joins
      // columns 5 and 6 with " - ".
      if (column == 0 && r.IsMusicFile() && !r.columns[5].empty()) {
        return Text(r.columns[5] + " - " + r.columns[6]);
      }
      return {};
    case Qt::DecorationRole:
      if (column != 0) return {};
      switch (r.kind) {
        case MusicListRow::Kind::kFolder:
          return BrowserIcons::Folder();
        case MusicListRow::Kind::kMusicFile:
          return BrowserIcons::MusicFile(Text(r.Name()));
        case MusicListRow::Kind::kDrive:
          // The drive icon is chosen by matching the type column's exact text; any other type text
          // gets the fixed-disk icon.
          return r.columns[1] == "Removable Disk" ? BrowserIcons::Drive(VolumeClass::kRemovable)
                 : r.columns[1] == "CD-ROM Disk"  ? BrowserIcons::Drive(VolumeClass::kOptical)
                 : r.columns[1] == "Network Disk" ? BrowserIcons::Drive(VolumeClass::kNetwork)
                                                  : BrowserIcons::Drive(VolumeClass::kFixed);
        case MusicListRow::Kind::kPlace:
          return BrowserIcons::Network();
      }
      return {};
    case Qt::TextAlignmentRole:
      // Right-aligned cells: the folder list's "Size" column and the drive list's "Disk Size" and
      // "Free Space" columns.
      if ((mode_ == Mode::kFolderList && column == 2) || (mode_ == Mode::kDriveList && column >= 2)) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
      }
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      // Colours apply only to music files in the folder list: the marking column is one colour
      // when it reads the unmarked label and another otherwise.
      if (mode_ != Mode::kFolderList || !r.IsMusicFile()) return {};
      if (column == 1) {
        return r.columns[1] == kUnmarkedLabel ? QBrush(QColor(0x8A, 0x90, 0x98))
                                              : QBrush(QColor(0x1B, 0x7A, 0x3E));
      }
      // A "Time" cell that reads "DRM" or "BROKEN" stands out in a third colour.
      if (column == 3 && (r.columns[3] == "DRM" || r.columns[3] == "BROKEN"))
        return QBrush(QColor(0xB3, 0x26, 0x1E));
      return {};
    default:
      return {};
  }
}

QVariant MusicListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) {
    // Only the folder list's "Size" header is right-aligned; the drive list's headers stay
    // left-aligned even where its cells are right-aligned.
    return int((mode_ == Mode::kFolderList && section == 2) ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  using namespace browser_text;
  switch (mode_) {
    case Mode::kDriveList: {
      static const std::string_view names[] = {kColumnName, kColumnType, kColumnDiskSize, kColumnFreeSpace};
      // The range check keeps `section` inside the four-name array; other sections get no header
      // text.
      return section >= 0 && section < 4 ? Header(names[section]) : QVariant();
    }
    case Mode::kFolderList: {
      static const std::string_view names[] = {kColumnName, kColumnMarking, kColumnSize, kColumnTime};
      return section >= 0 && section < 4 ? Header(names[section]) : QVariant();
    }
    case Mode::kPlaceList:
      return section == 0 ? QStringLiteral("Name") : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags MusicListModel::flags(const QModelIndex& index) const {
  // An invalid index is the list's background, which accepts drops only in the folder list, so
  // items can be dropped into the listed folder itself.
  if (!index.isValid()) return mode_ == Mode::kFolderList ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Drive and place rows can only be selected; dragging, renaming (name column only) and dropping
  // onto folder rows exist only in the folder list.
  if (mode_ != Mode::kFolderList) return f;
  const MusicListRow& r = rows_[static_cast<size_t>(index.row())];
  f |= Qt::ItemIsDragEnabled;
  if (index.column() == 0) f |= Qt::ItemIsEditable;
  if (r.IsFolder()) f |= Qt::ItemIsDropEnabled;
  return f;
}

QStringList MusicListModel::mimeTypes() const { return {kDragFormat, QStringLiteral("text/uri-list")}; }

QMimeData* MusicListModel::mimeData(const QModelIndexList& indexes) const {
  DragPayload payload;
  payload.source = DragSource::kListRows;
  std::vector<int> rows;
  // The view passes one index per selected cell, so a row with four columns arrives four times;
  // sorting and removing duplicates leaves one item per row, in list order.
  for (const QModelIndex& i : indexes) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (int row : rows) {
    const MusicListRow& r = Row(row);
    // The path has no trailing "/" here; whether the item is a folder travels as a separate flag.
    payload.items.push_back({folder_ + r.Name(), r.IsFolder()});
  }
  return payload.ToMime();
}

Qt::DropActions MusicListModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions MusicListModel::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

bool MusicListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                     const QModelIndex&) const {
  // Only the list mode and the formats are checked; where the drop lands is left to the view.
  return mode_ == Mode::kFolderList && data &&
         (data->hasFormat(kDragFormat) || data->hasFormat("text/uri-list"));
}

bool MusicListModel::dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) {
  // Drops are decided and carried out by the list view with the user's
  // questions; the model itself never takes data.
  return false;
}

}  // namespace zef
