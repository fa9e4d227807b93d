// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace zef {

// In-place renaming in the tree and the list: the edited text is handed to
// whoever renames (`committed`) instead of being written into the model, so
// that the rename rules and the file system decide what the item shows.
class RenameDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 signals:
  void committed(const QPersistentModelIndex& index, const QString& text) const;
};

}  // namespace zef
