// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>
#include <functional>
#include <vector>

namespace zef {

class LyricsGridDelegate;
class LyricsGridModel;
class SyncRows;

// The sync editor's grid: a header row ("Position", "Lyrics"), rows 17
// pixels high, the synced mark (50 pixels), the time (100) and the lyric
// (the rest). There are always at least as many rows as fit plus 2, so the
// grid is full of empty rows to type into. Cells are edited in place (a
// double click on a lyric, a typed character, Enter or F2); a double click
// on a time plays from there (playFromRow). Delete clears the selected
// cells; Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste them as tab-separated
// text. The context menus of the time and lyric columns hold the commands
// of both (their ids are the grid's menu ids).
class LyricsGrid : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 17;
  static constexpr int kMarkWidth = 50;
  static constexpr int kTimeWidth = 100;

  // Menu commands ("GRID_CTRL" and "SYNC_TIME").
  enum Command {
    kEditLyric = 32782,
    kInsertRow = 32771,
    kDeleteRow = 32772,
    kCut = 32775,
    kCopy = 32773,
    kPaste = 32774,
    kClearLyric = 32776,
    kEditTime = 32778,
    kDecreaseTime = 32779,
    kIncreaseTime = 32780,
    kClearTime = 32781,
  };

  LyricsGrid(SyncRows& rows, std::function<int()> time_step, QWidget* parent = nullptr);

  LyricsGridModel* Model() const { return model_; }
  SyncRows& Rows() const { return rows_; }
  // A cell is being edited in place.
  bool EditingCell() const { return state() == QAbstractItemView::EditingState; }
  // The rows whose time cell is selected.
  std::vector<int> SelectedTimeRows() const;
  // Scrolls so that `row` shows and is not among the last three rows in
  // view, and makes its time the focused (and selected) cell.
  void ShowRow(int row);
  // Adds empty rows until the grid holds what fits plus 2.
  void EnsureMinimumRows();
  // Runs a menu command on the focused cell and the selection.
  void RunCommand(int command);
  // Whether a menu item is enabled for the focused cell.
  bool CommandEnabled(int command) const;

  void Copy();
  void Cut();
  void Paste();
  // Clears the selected cells; a cleared time unsyncs its row.
  void ClearSelected();
  void InsertRowAtFocus();
  // Deletes every row whose lyric cell is selected.
  void DeleteSelectedRows();

 signals:
  void playFromRow(int row);
  void increaseTime();
  void decreaseTime();
  // Typed text held characters the code page lacks.
  void charactersLost();

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void SetColumnWidths();
  void SplitCell(int row, const QString& after);

  SyncRows& rows_;
  LyricsGridModel* model_;
  LyricsGridDelegate* delegate_;
};

}  // namespace zef
