// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// One song of the lyrics service's library. Texts are UTF-8; `lyrics` is
// synced lyrics text: one line per lyric line, each opened by "[mm:ss:cc]",
// lines ended by CR LF.
struct LibrarySong {
  int64_t id = 0;
  std::string artist;
  std::string title;
  std::string album;
  int play_time_s = 0;  // 0 when unknown
  std::string lyrics;
};

}  // namespace zef
