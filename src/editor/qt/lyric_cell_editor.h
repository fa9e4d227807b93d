// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace zef {

// The in-place editor of a lyric cell: a lyric of up to kMaxLines lines,
// one line per line break. Enter ends editing; Alt+Enter starts a new line
// while there are fewer than kMaxLines; Shift+Enter splits the cell at the
// caret (the rest goes into a new row below). Escape (restore and end) and
// Tab (end and go on in the next cell) are the grid delegate's. While
// typing the editor widens to its text plus two blanks, up to the grid's
// width.
class LyricCellEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxLines = 6;
  static constexpr int kLineHeight = 15;

  explicit LyricCellEditor(QWidget* parent = nullptr);

  // Where the editor may grow: its cell and the grid's visible width.
  void SetPlace(const QRect& cell, int max_right);
  // How the edit began: the key that started it (0 for a mouse or menu
  // start). Enter and a mouse put the caret at the end; Backspace removes
  // the last character; Tab, blank and the paging and cursor keys select
  // the whole text; any other character replaces the text.
  void Begin(int start_key, const QString& start_text);

 signals:
  void finished();
  // Shift+Enter: the cell keeps `before`; `after` goes into a new row.
  void splitRequested(const QString& before, const QString& after);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fit();

  QRect cell_;
  int max_right_ = 0;
};

}  // namespace zef
