// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "media/media_info.h"

namespace zef {

// What the parser and the encoders take of the song that lyrics are made
// for: its play time (the end of the last line's pieces) and its bit rate
// (written into the block header). Marking takes them from the file for
// every file and passes them on.
struct SongFacts {
  int32_t play_time_cs = 0;
  int bit_rate_kbps = 0;

  // A file's play time and its bit rate in kbit/s, divided with the
  // remainder dropped (so a VBR file's -100 gives 0).
  static SongFacts Of(const MediaInfo& info) { return {info.play_time_cs, info.bit_rate / 1000}; }
};

}  // namespace zef
