// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/lyrics_grid_delegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "editor/editor_time.h"
#include "editor/qt/lyric_cell_editor.h"
#include "editor/qt/lyrics_grid_model.h"
#include "editor/qt/time_cell_editor.h"
#include "editor/sync_rows.h"

namespace zef {

// time_step is kept as a callable, so each new time editor gets the step as it is at that moment.
LyricsGridDelegate::LyricsGridDelegate(SyncRows& rows, std::function<int()> time_step, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), time_step_(std::move(time_step)) {}

// The time editor starts from the row's parsed time, within LowerBound(row) and UpperBound(row),
// with the current step. Only the time and lyric columns get an editor.
QWidget* LyricsGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  const int row = index.row();
  if (index.column() == LyricsGridModel::kTimeColumn) {
    auto* editor = new TimeCellEditor(ReadEditorTime(rows_.At(row).time), rows_.LowerBound(row),
                                      rows_.UpperBound(row), time_step_(), parent);
    editor->setFont(option.font);
    return editor;
  }
  if (index.column() != LyricsGridModel::kLyricColumn) return nullptr;
  auto* editor = new LyricCellEditor(parent);
  editor->setFont(option.font);
  // createEditor is const, but the delegate's signals need a non-const sender.
  auto* self = const_cast<LyricsGridDelegate*>(this);
  // Commit comes before close, so the typed text reaches the model before the editor goes.
  connect(editor, &LyricCellEditor::finished, self, [self, editor] {
    emit self->commitData(editor);
    emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
  });
  connect(editor, &LyricCellEditor::splitRequested, self,
          [self, editor, row](const QString& before, const QString& after) {
            editor->setPlainText(before);
            emit self->commitData(editor);
            emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit self->splitCell(row, after);
          });
  return editor;
}

void LyricsGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* lyric = qobject_cast<LyricCellEditor*>(editor)) {
    // The lyric editor starts from the edit-role text. Begin() then sets the caret or selection
    // from the start key the grid stored before the edit.
    lyric->setPlainText(index.data(Qt::EditRole).toString());
    lyric->Begin(start_key_, start_text_);
    return;
  }
  // The time editor shows the time it was made with.
}

// Both editors hand text to setData with EditRole, and the model converts it to the cell's form.
void LyricsGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
  if (auto* time = qobject_cast<TimeCellEditor*>(editor)) {
    model->setData(index, time->Text(), Qt::EditRole);
  } else if (auto* lyric = qobject_cast<LyricCellEditor*>(editor)) {
    model->setData(index, lyric->toPlainText(), Qt::EditRole);
  }
}

void LyricsGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  if (auto* lyric = qobject_cast<LyricCellEditor*>(editor)) {
    const QWidget* viewport = editor->parentWidget();
    // The lyric editor's parent is the viewport, so it may widen up to the viewport's width.
    // Without a parent it stops at the cell's right edge. The time editor takes the cell's
    // rectangle.
    lyric->SetPlace(option.rect, viewport ? viewport->width() : option.rect.right());
    return;
  }
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void LyricsGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  // The base paints the background, selection and text first. The clock is drawn over them only in
  // the mark column of synced rows.
  QStyledItemDelegate::paint(painter, option, index);
  if (index.column() != LyricsGridModel::kMarkColumn || !index.data(LyricsGridModel::kSyncedRole).toBool())
    return;
  // The synced mark: a small clock face in the accent colour.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The face is the row height less 5, at most 12: with 17-pixel rows it is 12.
  const qreal size = std::min<qreal>(option.rect.height() - 5, 12);
  const QRectF face(option.rect.center().x() - size / 2 + 0.5, option.rect.center().y() - size / 2 + 0.5,
                    size, size);
  const QColor accent(0x25, 0x63, 0xEB);
  painter->setPen(Qt::NoPen);
  // The colours swap on a selected row, so the clock stays visible on the selection colour.
  painter->setBrush(option.state & QStyle::State_Selected ? QColor(Qt::white) : accent);
  painter->drawEllipse(face);
  QPen hands(option.state & QStyle::State_Selected ? accent : QColor(Qt::white), 1.4, Qt::SolidLine,
             Qt::RoundCap);
  painter->setPen(hands);
  const QPointF c = face.center();
  // One hand goes up to 22% of the face below its top; the other goes right to 25% short of its
  // right edge. With a 12-pixel face they stop about 2.6 and 3 pixels inside.
  painter->drawLine(c, QPointF(c.x(), face.top() + size * 0.22));
  painter->drawLine(c, QPointF(face.right() - size * 0.25, c.y()));
  painter->restore();
}

}  // namespace zef
