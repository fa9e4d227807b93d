// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

#include "media/media_info.h"

namespace zef {

// The marking states of a music file as the readers report them.
inline constexpr int kStateOggWithoutBlock = 0;
inline constexpr int kStateCannotOpen = 2;
inline constexpr int kStateNoTag = 3;  // MP3 without ID3v2 tag; WMA: before "WM/Lyrics" is read
inline constexpr int kStateTypeWithoutBlock = 4;
inline constexpr int kStateNoBlock = 5;
inline constexpr int kStateUnknownModel = 6;
inline constexpr int kStateOtherVersion = 7;
inline constexpr int kStateWmaLyricsTooShort = 8;
inline constexpr int kStateMarked = 100;

// The file information record that the readers fill for one music file:
// what its tags and audio give (MediaInfo), and how its lyrics block fits
// the player model catalogue.
struct FileInfo : MediaInfo {
  // 0 OGG without a block, 100 block of the right version for a known model,
  // 7 model found but version differs, 6 no model matches, 5 no block,
  // 3 MP3 without ID3v2 tag, 2 file cannot be opened, 8 WMA lyrics too short.
  int32_t marking_state;
  uint8_t block_byte1;
  uint8_t block_byte2;
  char model_name[16];  // at most 15 characters

  // Zero-fills the record, then sets genre 255 and seekable 1: the state
  // every reader starts from.
  void Clear() {
    MediaInfo::Clear();
    marking_state = kStateOggWithoutBlock;
    block_byte1 = 0;
    block_byte2 = 0;
    std::memset(model_name, 0, sizeof model_name);
  }
};

}  // namespace zef
