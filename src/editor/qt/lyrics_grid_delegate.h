// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace zef {

class SyncRows;

// Draws the grid's synced marks and opens its in-place editors: the time
// editor for a time cell (bounded by the nearest timed rows, stepping by
// the editor's time step) and the lyric editor for a lyric cell.
class LyricsGridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  LyricsGridDelegate(SyncRows& rows, std::function<int()> time_step, QObject* parent = nullptr);

  // The key that starts the next edit (0: a mouse or a command), and its
  // text.
  void SetStartKey(int key, const QString& text) {
    start_key_ = key;
    start_text_ = text;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  // Shift+Enter in the lyric editor of `row`: `after` goes into a new row
  // below it.
  void splitCell(int row, const QString& after);

 private:
  SyncRows& rows_;
  std::function<int()> time_step_;
  int start_key_ = 0;
  QString start_text_;
};

}  // namespace zef
