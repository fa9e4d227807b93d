// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef {

// Where the lyric rows go on the display picture (pixels): row r at
// y = base + step × r, every row at x. By the display's lines: base 18 and
// step 15 for 6 lines, base 49 for 2 lines, otherwise base 36 and step 17;
// by its width in dots: x 27 below 128, 25 at 128 and 12 above.
struct DisplayGeometry {
  int base = 36;
  int step = 17;
  int x = 12;

  int RowY(int row) const { return base + step * row; }
  static DisplayGeometry For(int display_lines, int display_width);
};

// The player display the preview imitates: the width in dots that places
// the rows (160 until a block sets it), its lines, the width of the
// player's screen in dots, and how wide the model's single-byte character
// is in dots (the width tables give every half-width character that width
// and every full-width one the double-byte width).
struct DisplayShape {
  int width_dots = 160;
  int lines = 2;
  int screen_dots = 160;
  int one_byte_dot = 8;

  friend bool operator==(const DisplayShape&, const DisplayShape&) = default;
};

// What the lyric rows show: row 0 first, in the ANSI code page. When
// `message_row` is a row, that row holds one of the preview's own messages
// (an English text the display may translate) instead of lyrics.
struct DisplayRows {
  std::vector<std::string> texts;
  int message_row = -1;

  friend bool operator==(const DisplayRows&, const DisplayRows&) = default;
};

// The display picture the preview draws on.
class PreviewDisplay {
 public:
  virtual ~PreviewDisplay() = default;
  // The display of the block shown, or of the current model; its rows
  // become empty.
  virtual void SetShape(const DisplayShape& shape) = 0;
  // The rows now shown; rows not given are empty. Only rows whose text
  // changed need drawing again.
  virtual void ShowRows(const DisplayRows& rows) = 0;
};

}  // namespace zef
