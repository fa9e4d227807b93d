// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace zef {

// A lyric cell's narrow text (ANSI code page, line breaks as the in-line
// break mark) as the grid shows it: on one line, each break shown as " ↵ ".
QString LyricForDisplay(const std::string& lyric);
// As the cell editor holds it: each break a line break.
QString LyricForEditing(const std::string& lyric);
// What the cell editor holds, back in the cell's form: every line break
// ("\n", "\r\n" or a lone "\r") becomes the in-line break mark.
std::string LyricFromEditing(const QString& text);

// Narrow text of the ANSI code page to and from Qt's.
QString FromAnsi(const std::string& text);
std::string ToAnsi(const QString& text);
// Whether the ANSI code page holds every character of `text` (a character
// it does not hold would be stored as "?").
bool FitsAnsi(const QString& text);

}  // namespace zef
