// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/lyrics_grid_model.h"

#include <QColor>

#include "editor/editor_time.h"
#include "editor/qt/lyric_text.h"
#include "platform/qt/skin.h"

namespace zef {

// Presents the sync rows as a flat three-column table and writes typed cells back into them. Reads
// go straight to rows_ on every call, so the model keeps no copy of its own. Typed cells go
// through setData into SetTimeText or SetLyric. The rows report their other changes through the
// observer hooks at the end, which wrap each change in Qt's begin/end reset, insert or remove
// calls, or in a dataChanged. The constructor registers the model as the rows' observer and the
// destructor unregisters it, so the rows never call a destroyed model.
LyricsGridModel::LyricsGridModel(SyncRows& rows, QObject* parent) : QAbstractTableModel(parent), rows_(rows) {
  rows_.SetObserver(this);
}

LyricsGridModel::~LyricsGridModel() { rows_.SetObserver(nullptr); }

int LyricsGridModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has children; a valid parent is a cell, and in a flat table a cell has
  // none.
  return parent.isValid() ? 0 : rows_.Count();
}

int LyricsGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant LyricsGridModel::data(const QModelIndex& index, int role) const {
  // An index held past a removal may point beyond the rows, so it gets an empty value instead of
  // reaching At.
  if (!index.isValid() || index.row() >= rows_.Count()) return {};
  const EditorRow& row = rows_.At(index.row());
  switch (index.column()) {
    case kMarkColumn:
      if (role == kSyncedRole) return row.synced;
      if (role == Qt::ToolTipRole && row.synced) return Tr("Synced: this line is marked with its time");
      return {};
    case kTimeColumn: {
      // An empty time counts as valid because the row simply has no time yet; only a non-empty
      // text that fails to parse gets the warning colour and tool tip below.
      const bool valid = row.time.empty() || ParseEditorTime(row.time).has_value();
      if (role == Qt::DisplayRole || role == Qt::EditRole) return FromAnsi(row.time);
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
      if (role == Qt::ForegroundRole && !valid) return QColor(0xB4, 0x23, 0x18);
      if (role == Qt::ToolTipRole && !valid) {
        return Tr("Not a time of the form mm:ss:cc: it counts as 00:00:00");
      }
      return {};
    }
    case kLyricColumn:
      if (role == Qt::DisplayRole) return LyricForDisplay(row.lyric);
      if (role == Qt::EditRole) return LyricForEditing(row.lyric);
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
      return {};
  }
  return {};
}

bool LyricsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || index.row() >= rows_.Count()) return false;
  const QString text = value.toString();
  // The warning goes out first, but the text is still stored, with its unconvertible characters
  // written as ToAnsi converts them.
  if (!FitsAnsi(text)) emit charactersLost();
  if (index.column() == kTimeColumn) {
    rows_.SetTimeText(index.row(), ToAnsi(text));
    return true;
  }
  if (index.column() == kLyricColumn) {
    rows_.SetLyric(index.row(), LyricFromEditing(text));
    return true;
  }
  return false;
}

QVariant LyricsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // Row numbers count from one, so section 0 shows 1.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  if (role == Qt::DisplayRole) {
    if (section == kTimeColumn) return Skin::Get().Text(2070);
    if (section == kLyricColumn) return Skin::Get().Text(2071);
    return QString();
  }
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags LyricsGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == kLyricColumn) f |= Qt::ItemIsEditable;
  // The row check comes before At, so a stale index cannot read past the rows.
  if (index.column() == kTimeColumn && index.row() < rows_.Count() && !rows_.At(index.row()).time.empty()) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

void LyricsGridModel::BeforeReset() { beginResetModel(); }
void LyricsGridModel::AfterReset() { endResetModel(); }
// Qt takes an inclusive range: at 3 with count 2 announces rows 3 and 4.
void LyricsGridModel::BeforeInsert(int at, int count) { beginInsertRows({}, at, at + count - 1); }
void LyricsGridModel::AfterInsert() { endInsertRows(); }
void LyricsGridModel::BeforeRemove(int first, int last) { beginRemoveRows({}, first, last); }
void LyricsGridModel::AfterRemove() { endRemoveRows(); }
// The whole span of rows is refreshed across all three columns, 0 to 2.
void LyricsGridModel::Changed(int first, int last) { emit dataChanged(index(first, 0), index(last, 2)); }

}  // namespace zef
