// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/lyrics_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <set>

#include "editor/qt/lyric_text.h"
#include "editor/qt/lyrics_grid_delegate.h"
#include "editor/qt/lyrics_grid_model.h"
#include "editor/sync_rows.h"
#include "platform/qt/skin.h"

namespace zef {

namespace {

constexpr char kGridStyle[] =
    "QTableView { background: #ffffff; alternate-background-color: #f6f8fb; gridline-color: #dfe5ec;"
    " selection-background-color: #d6e4fd; selection-color: #1f2937; border: 1px solid #c6c6c6; }"
    "QTableView::item:focus { border: 1px solid #2563eb; }"
    "QHeaderView::section { background: #eef2f7; color: #1f2937; border: none;"
    " border-right: 1px solid #dfe5ec; border-bottom: 1px solid #c6c6c6; padding: 3px 4px; font-weight: 600; "
    "}";

}  // namespace

// The model and the delegate share the same SyncRows as the grid. The grid's commands change rows_
// directly, not through the model. The delegate keeps time_step to read it again each time it
// makes a time editor.
LyricsGrid::LyricsGrid(SyncRows& rows, std::function<int()> time_step, QWidget* parent)
    : QTableView(parent),
      rows_(rows),
      model_(new LyricsGridModel(rows, this)),
      delegate_(new LyricsGridDelegate(rows, std::move(time_step), this)) {
  setObjectName(QStringLiteral("lyricsGrid"));
  setModel(model_);
  setItemDelegate(delegate_);
  QFont grid_font = font();
  grid_font.setPixelSize(14);
  setFont(grid_font);
  setStyleSheet(QString::fromLatin1(kGridStyle));
  setAlternatingRowColors(true);

  verticalHeader()->hide();
  // EnsureMinimumRows() divides by the same kRowHeight, so its count matches the fixed row height
  // set here.
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  QHeaderView* header = horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);

  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // Only key presses open an editor by themselves. Double clicks go through mouseDoubleClickEvent,
  // so a time cell can play instead of edit.
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabKeyNavigation(true);

  connect(delegate_, &LyricsGridDelegate::splitCell, this, &LyricsGrid::SplitCell);
  connect(model_, &LyricsGridModel::charactersLost, this, &LyricsGrid::charactersLost);
  // After rows went, the grid fills up again (once the view has caught up).
  connect(model_, &QAbstractItemModel::modelReset, this, &LyricsGrid::EnsureMinimumRows,
          Qt::QueuedConnection);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, &LyricsGrid::EnsureMinimumRows,
          Qt::QueuedConnection);
  // New rows: the focus on the first lyric, where typing goes.
  connect(
      model_, &QAbstractItemModel::modelReset, this,
      [this] { setCurrentIndex(model_->index(0, LyricsGridModel::kLyricColumn)); }, Qt::QueuedConnection);
  SetColumnWidths();
}

// Before the first layout the viewport can be narrower than the two fixed columns (150 pixels).
// The widths are set once there is room; the lyric column stretches over the rest.
void LyricsGrid::SetColumnWidths() {
  if (viewport()->width() < kMarkWidth + kTimeWidth) return;
  setColumnWidth(LyricsGridModel::kMarkColumn, kMarkWidth);
  setColumnWidth(LyricsGridModel::kTimeColumn, kTimeWidth);
}

// A viewport 340 pixels high gives 340/17 + 2 = 22 rows. The division rounds down; the 2 spare
// rows cover a row partly in view and a margin.
void LyricsGrid::EnsureMinimumRows() { rows_.EnsureCount(viewport()->height() / kRowHeight + 2); }

void LyricsGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  SetColumnWidths();
  EnsureMinimumRows();
}

// The set returns the rows sorted, lowest first.
std::vector<int> LyricsGrid::SelectedTimeRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (index.column() == LyricsGridModel::kTimeColumn) rows.insert(index.row());
  }
  return {rows.begin(), rows.end()};
}

// The grid first scrolls to three rows below `row`, or to the bottom near the end, so `row` is not
// among the last three in view. Row 40 scrolls to 43. The last scrollTo brings `row` itself into
// view when the grid has to scroll up.
void LyricsGrid::ShowRow(int row) {
  const int below = row + 3;
  if (below < model_->rowCount()) {
    scrollTo(model_->index(below, LyricsGridModel::kTimeColumn));
  } else {
    scrollToBottom();
  }
  // The time just set is the focused cell: + and - move it at once.
  setCurrentIndex(model_->index(row, LyricsGridModel::kTimeColumn));
  scrollTo(model_->index(row, LyricsGridModel::kTimeColumn));
}

// Returning false opens nothing, and the key goes on as an ordinary key. The start key is stored
// before the base edit, because the base edit creates the editor, and setEditorData passes the key
// to Begin().
bool LyricsGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // A typed character opens no time editor (it takes no keys): the main
  // minus key, for one, lowers the selected times and then reaches the grid.
  if (trigger == QAbstractItemView::AnyKeyPressed && index.column() == LyricsGridModel::kTimeColumn)
    return false;
  if (event != nullptr && event->type() == QEvent::KeyPress &&
      (trigger == QAbstractItemView::AnyKeyPressed || trigger == QAbstractItemView::EditKeyPressed)) {
    auto* key = static_cast<QKeyEvent*>(event);
    delegate_->SetStartKey(key->key(), key->text());
  } else {
    delegate_->SetStartKey(0, {});
  }
  return QTableView::edit(index, trigger, event);
}

void LyricsGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::Cut)) {
    Cut();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    Paste();
    return;
  }
  // The keypad flag is ignored, so the keypad's Enter and Delete count as plain.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Delete)) {
    ClearSelected();
    return;
  }
  if (plain && event->key() == Qt::Key_Backspace && !EditingCell()) {
    // Backspace edits the focused cell and takes its last character away.
    edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event);
    return;
  }
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !EditingCell()) {
    // Enter edits the focused cell with the caret at the end.
    delegate_->SetStartKey(Qt::Key_Return, {});
    // Calling the base edit with all triggers goes around the override's refusal for time cells,
    // so Enter opens a time editor too.
    QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
    return;
  }
  QTableView::keyPressEvent(event);
}

void LyricsGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on the mark column falls through both branches below and does nothing.
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() || event->button() != Qt::LeftButton) {
    QTableView::mouseDoubleClickEvent(event);
    return;
  }
  if (index.column() == LyricsGridModel::kTimeColumn) {
    // A double click on a time plays from there; it does not edit.
    if (!rows_.At(index.row()).time.empty()) emit playFromRow(index.row());
    return;
  }
  if (index.column() == LyricsGridModel::kLyricColumn) {
    delegate_->SetStartKey(0, {});
    QTableView::edit(index, QAbstractItemView::AllEditTriggers, nullptr);
  }
}

// empty holds when nothing is focused or the focused cell shows no text. Delete Row is always
// enabled. Paste needs a focused cell and text on the clipboard; Edit needs the model's editable
// flag.
bool LyricsGrid::CommandEnabled(int command) const {
  const QModelIndex focus = currentIndex();
  const bool focused = focus.isValid();
  const bool empty = !focused || model_->data(focus, Qt::DisplayRole).toString().isEmpty();
  switch (command) {
    case kEditLyric:
    case kEditTime:
      return focused && (model_->flags(focus) & Qt::ItemIsEditable);
    case kInsertRow:
      return focused;
    case kDeleteRow:
      return true;
    case kCut:
    case kCopy:
    case kClearLyric:
      return !empty;
    case kPaste: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      return focused && data && data->hasText();
    }
    case kDecreaseTime:
    case kIncreaseTime:
    case kClearTime:
      return !empty;
    default:
      return false;
  }
}

// The commands call the same functions as the keys. Both Clear commands clear the whole selection,
// whatever its columns. Increase and Decrease only emit; the listener changes the times.
void LyricsGrid::RunCommand(int command) {
  switch (command) {
    case kEditLyric:
    case kEditTime:
      delegate_->SetStartKey(0, {});
      QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
      return;
    case kInsertRow:
      InsertRowAtFocus();
      return;
    case kDeleteRow:
      DeleteSelectedRows();
      return;
    case kCut:
      Cut();
      return;
    case kCopy:
      Copy();
      return;
    case kPaste:
      Paste();
      return;
    case kClearLyric:
    case kClearTime:
      ClearSelected();
      return;
    case kDecreaseTime:
      emit decreaseTime();
      return;
    case kIncreaseTime:
      emit increaseTime();
      return;
    default:
      return;
  }
}

// A right click on an unselected cell moves the focus and the selection there. On a selected cell
// only the current index moves (NoUpdate), so the selection stays for the command. Outside any
// cell the column is -1, which gives the lyric menu.
void LyricsGrid::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(viewport()->mapFromGlobal(event->globalPos()));
  if (index.isValid()) {
    if (!selectionModel()->isSelected(index)) {
      setCurrentIndex(index);
    } else {
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
  }
  QMenu menu(this);
  menu.setObjectName(index.column() == LyricsGridModel::kTimeColumn ? QStringLiteral("SYNC_TIME")
                                                                    : QStringLiteral("GRID_CTRL"));
  // Each item's enabled state is read while the menu is built, after the focus has moved above.
  const auto add = [this, &menu](const char* text, int command) {
    QAction* action = menu.addAction(Tr(text));
    action->setEnabled(CommandEnabled(command));
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  };
  if (index.column() == LyricsGridModel::kTimeColumn) {
    add("&Edit", kEditTime);
    add("De&crease Time(-)", kDecreaseTime);
    add("&Increase Time(+)", kIncreaseTime);
    menu.addSeparator();
    add("&Del", kClearTime);
  } else {
    add("&Edit", kEditLyric);
    menu.addSeparator();
    add("&Insert Row", kInsertRow);
    add("&De&lete Row", kDeleteRow);
    menu.addSeparator();
    add("Cu&t", kCut);
    add("&Copy", kCopy);
    add("&Paste", kPaste);
    menu.addSeparator();
    add("&Del", kClearLyric);
  }
  menu.exec(event->globalPos());
}

// The copy covers the rectangle around the selection. Unselected and mark cells inside it give
// empty text, so columns stay aligned. With a time selected in row 2 and a lyric in row 4: "t\t",
// "\t", "\tlyric". No newline follows the last line.
void LyricsGrid::Copy() {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return;
  int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
  for (const QModelIndex& i : selected) {
    top = std::min(top, i.row());
    bottom = std::max(bottom, i.row());
    left = std::min(left, i.column());
    right = std::max(right, i.column());
  }
  QStringList lines;
  for (int r = top; r <= bottom; ++r) {
    QStringList cells;
    for (int c = left; c <= right; ++c) {
      QString text;
      if (selectionModel()->isSelected(model_->index(r, c))) {
        if (c == LyricsGridModel::kTimeColumn) text = FromAnsi(rows_.At(r).time);
        if (c == LyricsGridModel::kLyricColumn) text = FromAnsi(rows_.At(r).lyric);
      }
      cells << text;
    }
    lines << cells.join(QLatin1Char('\t'));
  }
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void LyricsGrid::Cut() {
  Copy();
  ClearSelected();
}

// One trailing newline is dropped, so text ending in a line break adds no empty row. The cells go
// right and down from the focused cell; cells that land outside the time and lyric columns are
// skipped.
void LyricsGrid::Paste() {
  const QModelIndex focus = currentIndex();
  if (!focus.isValid()) return;
  QString text = QApplication::clipboard()->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (text.isEmpty()) return;
  const QStringList lines = text.split(QLatin1Char('\n'));
  // Rows are added first, so each row focus.row()+k exists before it is written.
  rows_.EnsureCount(focus.row() + static_cast<int>(lines.size()));
  bool lost = false;
  for (int k = 0; k < lines.size(); ++k) {
    const QStringList cells = lines[k].split(QLatin1Char('\t'));
    for (int j = 0; j < cells.size(); ++j) {
      const int column = focus.column() + j;
      const int row = focus.row() + k;
      // A cell that does not fit is still written, converted. charactersLost is emitted once at
      // the end.
      lost = lost || !FitsAnsi(cells[j]);
      if (column == LyricsGridModel::kTimeColumn) rows_.SetTimeText(row, ToAnsi(cells[j]));
      if (column == LyricsGridModel::kLyricColumn) rows_.SetLyric(row, ToAnsi(cells[j]));
    }
  }
  if (lost) emit charactersLost();
}

void LyricsGrid::ClearSelected() {
  // Nothing is cleared without a focused cell, even if cells are selected. Mark cells in the
  // selection are ignored.
  if (!currentIndex().isValid()) return;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    if (index.column() == LyricsGridModel::kTimeColumn) rows_.ClearTime(index.row());
    if (index.column() == LyricsGridModel::kLyricColumn) rows_.ClearLyric(index.row());
  }
}

void LyricsGrid::InsertRowAtFocus() {
  const QModelIndex focus = currentIndex();
  if (!focus.isValid()) return;
  rows_.InsertRow(focus.row());
  // The same model position now holds the row inserted there, so the focus lands on it.
  setCurrentIndex(model_->index(focus.row(), focus.column()));
}

void LyricsGrid::DeleteSelectedRows() {
  std::vector<int> doomed;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) {
    // Only selected lyric cells pick rows, so a selection of times alone deletes nothing.
    if (index.column() == LyricsGridModel::kLyricColumn) doomed.push_back(index.row());
  }
  rows_.RemoveRows(doomed);
}

void LyricsGrid::SplitCell(int row, const QString& after) {
  // The new row directly below gets the text after the caret, turned back into the cell's form
  // with break marks.
  rows_.InsertRow(row + 1, {{}, LyricFromEditing(after), false});
  // The focus returns from the closed editor to the grid, so keys reach the grid again.
  setFocus();
  setCurrentIndex(model_->index(row + 1, LyricsGridModel::kLyricColumn));
}

// A tooltip appears only when the shown text is wider than the column less 8 pixels of padding. It
// shows the edit-role text rather than the one-line display form. Returning true keeps the default
// tooltip away; other events go to the base.
bool LyricsGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // A lyric too long for its cell shows whole, line by line.
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid() && index.column() == LyricsGridModel::kLyricColumn) {
      const QString shown = model_->data(index, Qt::DisplayRole).toString();
      if (!shown.isEmpty() && fontMetrics().horizontalAdvance(shown) > columnWidth(index.column()) - 8) {
        QToolTip::showText(help->globalPos(), model_->data(index, Qt::EditRole).toString(), viewport());
        return true;
      }
    }
  }
  return QTableView::viewportEvent(event);
}

}  // namespace zef
