// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace zef {

// The Input Lyrics dialog ("orlo ZEF InputLyrics"): a box to type or paste
// plain lyrics into, one lyric line per line. On Ok, Lines() holds the
// typed lines (ANSI code page) and one empty entry after them, as the sync
// editor takes them; on Cancel it stays empty.
class InputLyricsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit InputLyricsDialog(QWidget* parent = nullptr);

  const std::vector<std::string>& Lines() const { return lines_; }
  QPlainTextEdit* TextBox() const { return box_; }

  void accept() override;

 private:
  QPlainTextEdit* box_;
  std::vector<std::string> lines_;
};

}  // namespace zef
