// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/player_model.h"

namespace zef {

namespace {
int Clamp(int value, int low, int high, int fallback) {
  // A value outside low..high is replaced by the fallback rather than moved to the nearest bound:
  // a display width of 500 becomes 128, not 480.
  return value >= low && value <= high ? value : fallback;
}
}  // namespace

CurrentModel CurrentModel::From(const PlayerModel& model) {
  CurrentModel current;
  current.name = model.name;
  current.display_width = Clamp(model.display_width, 64, 480, 128);
  current.display_lines = Clamp(model.display_lines, 1, 20, 2);
  current.two_byte_dot = Clamp(model.two_byte_dot, 6, 50, 16);
  current.one_byte_dot = Clamp(model.one_byte_dot, 3, 40, 8);
  current.version_hi = model.version_hi;
  current.version_lo = model.version_lo;
  // Only exactly 1 turns a flag on; 2 or 255 leave it off.
  current.vbr = model.vbr_support == 1;
  current.wm_drm = model.wm_drm == 1;
  return current;
}

}  // namespace zef
