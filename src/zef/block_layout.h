// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace zef {

// A ZEF block: a 64-byte header naming the player model and carrying the
// display geometry, then the line records, each time offset by the key.
//
// Plain form (MP3, WMA), zero-filled first:
//   0..15  "[" name "]" and a zero byte (a name of 14 characters or more runs
//          into the fields below and is overwritten by them)
//   16 version high   17 version low   18 key A   19 key B   20 key C
//   21..22 record count, big-endian (at most 65535)   23 0
//   24 bit rate in kbit/s, low 8 bits   25 0
//   26 display width in dots, low 8 bits   27 0   28 display lines   29..63 0
// High-bit form (OGG), every byte 0x80 first, so that no header byte is zero:
//   0..15  "[" name "]", the terminating zero replaced by 0x80
//   16 version high + 0x80   17 version low + 0x80   18..20 key A, B, C
//   21..22 record count (at most 16383), 23..24 bit rate, 25..26 display
//          width: each as two 7-bit groups with bit 7 set
//   27 0x80   28 display lines + 0x80   29 0x80   30 0x81   31..63 0x80
// Records follow in order; every empty lyric line of the variable-row format
// left 6 filler bytes (zero, or 0x80 in the high-bit form) at the end.
inline constexpr size_t kBlockHeaderSize = 64;

// Where the header's fields start. The two-byte fields hold, in the plain
// form, a big-endian count or a zero byte and the low 8 bits of the value;
// in the high-bit form, two 7-bit groups.
inline constexpr size_t kBlockNameBytes = 16;  // "[" name "]" from byte 0
inline constexpr size_t kBlockVersionHi = 16;
inline constexpr size_t kBlockVersionLo = 17;
inline constexpr size_t kBlockKey = 18;           // key A, B, C
inline constexpr size_t kBlockRecordCount = 21;   // two bytes
inline constexpr size_t kBlockBitRate = 23;       // two bytes
inline constexpr size_t kBlockDisplayWidth = 25;  // two bytes
inline constexpr size_t kBlockDisplayLines = 28;  // the byte before it is 0 (0x80)
inline constexpr size_t kBlockHighBitMark = 30;   // 0x81 in the high-bit form

}  // namespace zef
