// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/chime.h"

namespace zef {

namespace {
// The one installed player, not owned here; SetChime swaps it and hands back the previous one.
Chime* installed = nullptr;
}

void PlayChime() {
  if (installed != nullptr) installed->Play();
}

Chime* SetChime(Chime* chime) {
  Chime* before = installed;
  installed = chime;
  return before;
}

}  // namespace zef
