// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace zef {

// The file information record that every tag reader fills for one music
// file. Texts are zero-terminated narrow text in the ANSI code page.
struct FileInfo {
  // Special play times.
  static constexpr int32_t kPlayTimeProtected = -999;  // DRM wrapper or protected WMA
  static constexpr int32_t kPlayTimeBroken = -998;     // WMA header cannot be opened
  // Special bit rate: variable bit rate.
  static constexpr int32_t kBitRateVbr = -100;
  static constexpr int32_t kNoGenre = 255;

  char title[64];
  char artist[64];
  int32_t play_time_cs;  // centiseconds, or one of the special play times
  int32_t bit_rate;      // bit/s, or kBitRateVbr
  char album[64];
  char year[8];
  char comment[64];  // WMA: the description
  int32_t genre;     // ID3v1 genre number, kNoGenre when none
  int32_t seekable;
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
    std::memset(this, 0, sizeof *this);
    genre = kNoGenre;
    seekable = 1;
  }
};

}  // namespace zef
