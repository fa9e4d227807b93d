// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/rename_delegate.h"

#include <QLineEdit>

namespace zef {

// The model is never written; other editor types emit nothing. The persistent index keeps tracking
// its row if the model changes before the receiver acts.
void RenameDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    emit committed(QPersistentModelIndex(index), line->text());
}

}  // namespace zef
