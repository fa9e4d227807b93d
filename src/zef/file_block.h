// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zef/block_decoder.h"

namespace zef {

// The lyrics block stored in a music file, found by the file's type: the
// ID3v2 lyrics frame of an MP3 file and the "WM/Lyrics" attribute of a WMA
// file (plain form), the ZEF comment or trailer of an OGG file (high-bit
// form).
struct FileBlock {
  // 0 when a block was found; otherwise 2 (cannot be opened), 3 (an MP3
  // file without an ID3v2 tag), 4 (a type without blocks) or 5 (no block).
  int state = 0;
  BlockForm form = BlockForm::kPlain;
  std::vector<uint8_t> block;
};

inline constexpr int kStateTypeWithoutBlock = 4;

FileBlock ReadFileBlock(const std::string& path);

}  // namespace zef
