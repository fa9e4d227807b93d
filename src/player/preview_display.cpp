// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/preview_display.h"

namespace zef {

// E.g. a display of 6 lines and width 128 gives base 18, step 15 and x 25, so row 1 is at y 33.
DisplayGeometry DisplayGeometry::For(int display_lines, int display_width) {
  DisplayGeometry g;
  g.base = display_lines == 6 ? 18 : display_lines == 2 ? 49 : 36;
  g.step = display_lines == 6 ? 15 : 17;
  g.x = display_width < 128 ? 27 : display_width == 128 ? 25 : 12;
  return g;
}

}  // namespace zef
