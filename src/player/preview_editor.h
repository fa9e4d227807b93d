// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "zef/song_facts.h"

namespace zef {

// The sync editor's rows as the preview takes them in editor mode.
class PreviewEditor {
 public:
  virtual ~PreviewEditor() = default;
  // The synced lyrics text of the rows, as marking would take it (ANSI code
  // page); empty when no row is synced.
  virtual std::string ExportText() = 0;
  // Moves the time of every row that has one by `tenths` tenths of a
  // second, later or earlier.
  virtual void ShiftTimes(int tenths, bool later) = 0;
  // The play time and bit rate of the editor's song, for the block the
  // rows are encoded into.
  virtual SongFacts Song() = 0;
};

}  // namespace zef
