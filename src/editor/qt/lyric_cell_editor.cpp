// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/lyric_cell_editor.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <algorithm>

namespace zef {

// The editor neither wraps nor scrolls. Fit() resizes the widget on each text change instead, so
// every line of the lyric stays in view.
LyricCellEditor::LyricCellEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("lyricCellEditor"));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  // A margin of 1 keeps the text close to the 2-pixel border; Fit() counts it on both sides.
  document()->setDocumentMargin(1);
  setStyleSheet(QStringLiteral(
      "QPlainTextEdit { border: 2px solid #2563eb; border-radius: 3px; background: #ffffff; padding: 0; }"));
  connect(this, &QPlainTextEdit::textChanged, this, &LyricCellEditor::Fit);
}

void LyricCellEditor::SetPlace(const QRect& cell, int max_right) {
  cell_ = cell;
  max_right_ = max_right;
  Fit();
}

void LyricCellEditor::Begin(int start_key, const QString& start_text) {
  QTextCursor cursor = textCursor();
  // Space is printable, but it is kept out of this flag because the key list below already names
  // it. Either way the text ends up selected.
  const bool printable = !start_text.isEmpty() && start_text.at(0).isPrint() && start_key != Qt::Key_Space;
  if (start_key == Qt::Key_Tab || start_key == Qt::Key_Space || start_key == Qt::Key_PageUp ||
      start_key == Qt::Key_PageDown || start_key == Qt::Key_Home || start_key == Qt::Key_End ||
      start_key == Qt::Key_Left || start_key == Qt::Key_Right || start_key == Qt::Key_Up ||
      start_key == Qt::Key_Down || printable) {
    // The key itself follows: a character then replaces the selection.
    cursor.select(QTextCursor::Document);
  } else {
    // Enter, Backspace and a start without a key (0) put the caret at the end. A Backspace event
    // then takes away the last character.
    cursor.movePosition(QTextCursor::End);
  }
  setTextCursor(cursor);
}

// Alt and Shift are tested before plain Enter, or a modified Enter would end the edit. Shift+Enter
// splits the plain text at the caret: "hello world" with the caret at 5 gives "hello" and "
// world".
void LyricCellEditor::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & Qt::AltModifier)) {
    // blockCount() counts the lines, so at kMaxLines (6) Alt+Enter is taken and does nothing.
    if (blockCount() < kMaxLines) insertPlainText(QStringLiteral("\n"));
    return;
  }
  if (enter && (event->modifiers() & Qt::ShiftModifier)) {
    QTextCursor cursor = textCursor();
    const QString all = toPlainText();
    const int at = cursor.position();
    emit splitRequested(all.left(at), all.mid(at));
    return;
  }
  if (enter) {
    emit finished();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Fit() does nothing until SetPlace() gave a valid cell. frame is 8: a 2-pixel border twice, the
// margin of 1 twice, and 2. With a cell at left 150, 300 wide, max_right 800 and a widest line of
// 400, the width is 408, inside 300..650.
void LyricCellEditor::Fit() {
  if (!cell_.isValid()) return;
  int widest = 0;
  const QFontMetrics metrics(font());
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    widest = std::max(widest, metrics.horizontalAdvance(block.text() + QStringLiteral("  ")));
  }
  const int frame = 2 * 2 + 2 * int(document()->documentMargin()) + 2;
  const int width =
      std::clamp(widest + frame, cell_.width(), std::max(cell_.width(), max_right_ - cell_.left()));
  const int lines = std::clamp(blockCount(), 1, kMaxLines);
  // For example, 3 lines with a line spacing of 17 give 3*17+8 = 59 pixels. The height is never
  // less than the cell's.
  const int height = std::max(cell_.height(), lines * std::max(kLineHeight, metrics.lineSpacing()) + frame);
  setGeometry(cell_.left(), cell_.top(), width, height);
}

}  // namespace zef
