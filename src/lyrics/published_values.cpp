// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/published_values.h"

namespace zef {

PublishedValues& Published() {
  static PublishedValues values;
  return values;
}

}  // namespace zef
