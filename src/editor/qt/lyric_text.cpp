// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/lyric_text.h"

#include <QStringList>

#include "editor/editor_row.h"
#include "editor/lyric_breaks.h"
#include "platform/code_page.h"

namespace zef {

// Both ways go through UTF-8: QString's std::string conversion is UTF-8, and the code page
// converts between its narrow text and UTF-8.
QString FromAnsi(const std::string& text) { return QString::fromStdString(AnsiCodePage().ToUtf8(text)); }

std::string ToAnsi(const QString& text) { return AnsiCodePage().FromUtf8(text.toStdString()); }

bool FitsAnsi(const QString& text) {
  // Line breaks are no characters of the cell: leave them out of the test.
  QString plain = text;
  plain.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // This is a round trip: a character the code page cannot hold comes back as another one, so the
  // strings differ.
  return FromAnsi(ToAnsi(plain)) == plain;
}

QString LyricForDisplay(const std::string& lyric) {
  QStringList pieces;
  // Each piece between break marks is converted on its own, so the mark itself never passes
  // through the code page. "a", mark, "b" shows as "a ↵ b".
  for (const std::string& piece : SplitAtBreakMarks(lyric)) pieces << FromAnsi(piece);
  return pieces.join(QStringLiteral(" \u21B5 "));
}

QString LyricForEditing(const std::string& lyric) {
  QStringList pieces;
  for (const std::string& piece : SplitAtBreakMarks(lyric)) pieces << FromAnsi(piece);
  return pieces.join(QLatin1Char('\n'));
}

std::string LyricFromEditing(const QString& text) {
  QString lines = text;
  // The line endings are made one kind first, so "\r\n" yields one break mark, not two.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  std::string out;
  bool first = true;
  // Every split piece is kept, empty ones too: "a\n" becomes "a" followed by a mark, and an empty
  // text becomes "".
  for (const QString& line : lines.split(QLatin1Char('\n'))) {
    if (!first) out += kBreakMark;
    out += ToAnsi(line);
    first = false;
  }
  return out;
}

}  // namespace zef
