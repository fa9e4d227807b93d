// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// One posted upload form, as received (UTF-8).
struct LyricsUpload {
  int64_t id = 0;
  std::string received;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string remote;    // the sender's address
  std::string filename;
  std::string singer;
  std::string title;
  std::string fac_id;
  std::string mptime;
  std::string contents;
};

}  // namespace zef
