// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>

namespace zef {

// What the tag readers learn of one music file from its tags and its
// audio: the fields of the file information record (zef/file_info.h) that
// do not depend on lyrics. Texts are zero-terminated narrow text in the
// ANSI code page.
struct MediaInfo {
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

  // Zero-fills these fields, then sets genre 255 and seekable 1: the state
  // every reader starts from.
  void Clear() {
    std::memset(static_cast<void*>(this), 0, sizeof(MediaInfo));
    genre = kNoGenre;
    seekable = 1;
  }
};

}  // namespace zef
