// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

namespace zef {

// The demo songs a new lyrics library is seeded with: the .lrc files of
// data/demo-library, built into the program (public-domain songs whose
// synced lyrics this project wrote).
struct DemoLrcFile {
  std::string_view name;
  std::string_view text;
};

const std::vector<DemoLrcFile>& DemoLrcFiles();

}  // namespace zef
