// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

#include "media/media_info.h"

namespace zef {

// The marking states of a music file as the readers report them.
enum MarkingState : int {
  kStateOggWithoutBlock = 0,
  kStateCannotOpen = 2,
  kStateNoTag = 3,  // MP3 without ID3v2 tag; WMA: before "WM/Lyrics" is read
  kStateTypeWithoutBlock = 4,
  kStateNoBlock = 5,
  kStateUnknownModel = 6,
  kStateOtherVersion = 7,
  kStateWmaLyricsTooShort = 8,
  kStateMarked = 100,
};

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
