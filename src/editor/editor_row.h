// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// The in-line break mark: one double-byte character (A1 E9) that stands for a
// line break inside one lyric line. Lyric cells, imported .snc lyrics and
// lyrics read back from a file carry it instead of "\r\n".
inline constexpr std::string_view kBreakMark = "\xA1\xE9";

// One row of the sync editor's grid.
struct EditorRow {
  // Editor time text, normally "mm:ss:cc"; whatever the user or an import
  // put there (see ParseEditorTime for what reads as a time).
  std::string time;
  // Lyric in the ANSI code page, line breaks as kBreakMark.
  std::string lyric;
  // Only synced rows are exported. Set by Set Time, an import or a file's
  // lyrics; cleared when the time cell is cleared.
  bool synced = false;

  friend bool operator==(const EditorRow&, const EditorRow&) = default;
};

}  // namespace zef
