// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QTextStream>

namespace zef {

// Reads a string table file (UTF-8): lines "key<TAB>text"; "\n", "\r", "\t"
// and "\\" are escapes in keys and texts; empty lines and lines starting
// with "#" are skipped. An unreadable file gives an empty table. Header
// only, so that the skin painter, which runs before the program is built,
// reads the tables the same way.
inline QString UnescapeTableText(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const QChar next = text[++i];
    if (next == 'n') {
      out += '\n';
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 't') {
      out += '\t';
    } else {
      out += next;
    }
  }
  return out;
}

inline QHash<QString, QString> ReadStringTable(const QString& path) {
  QHash<QString, QString> table;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const qsizetype tab = line.indexOf('\t');
    if (tab > 0) table.insert(UnescapeTableText(line.left(tab)), UnescapeTableText(line.mid(tab + 1)));
  }
  return table;
}

}  // namespace zef
