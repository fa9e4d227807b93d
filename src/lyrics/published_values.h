// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zef {

// Values the marking engine sets for each file before it parses and encodes
// lyrics for it: the song's play time (the parser's duration, in
// centiseconds) and its bit rate in kbit/s (written into the block header).
// Process-wide; only one marking runs at a time.
struct PublishedValues {
  int32_t play_time_cs = 0;
  int bit_rate_kbps = 0;
};

PublishedValues& Published();

}  // namespace zef
