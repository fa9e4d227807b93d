// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zef {

// The short sound ("ding.wav") that ends a batch, answers an empty search
// and tells that a panel button has nothing to do. The program installs the
// player of its platform at start-up; until then, and when no sound device
// works, the chime is silent.
class Chime {
 public:
  virtual ~Chime() = default;
  // Starts the sound and returns at once.
  virtual void Play() = 0;
};

// Plays the installed chime without waiting; does nothing when none is
// installed. User interface thread only.
void PlayChime();

// Installs `chime` (nullptr removes it); returns the one installed before.
// The caller keeps `chime` alive while it is installed.
Chime* SetChime(Chime* chime);

}  // namespace zef
