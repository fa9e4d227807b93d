// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zef {

// The three random key bytes of a block header (offsets 18, 19, 20) and the
// 20-bit key formed from them, which every record time is offset by.
struct BlockKey {
  uint8_t a = 1;   // 1..255
  uint8_t b = 56;  // 56..255
  uint8_t c = 56;  // 56..255

  // 0x80000 + (B and 7) * 65536 + (C and 31) * 2048 + (B and 0xE0) + (A and 31)
  uint32_t Value() const {
    return 0x80000u + (b & 7u) * 65536u + (c & 31u) * 2048u + (b & 0xE0u) + (a & 31u);
  }

  // Draws C, B and A, in that order, from the C library generator.
  static BlockKey Draw();
};

// A record time as stored in a block: time + key as three 7-bit groups, each
// with bit 7 set (bits 20..14, 13..7, 6..0).
struct TimeGroups {
  uint8_t high, middle, low;
};

inline TimeGroups EncodeTime(int32_t time_cs, uint32_t key) {
  uint32_t u = static_cast<uint32_t>(time_cs) + key;
  return {static_cast<uint8_t>(0x80 | ((u >> 14) & 0x7F)), static_cast<uint8_t>(0x80 | ((u >> 7) & 0x7F)),
          static_cast<uint8_t>(0x80 | (u & 0x7F))};
}

inline int32_t DecodeTime(uint8_t high, uint8_t middle, uint8_t low, uint32_t key) {
  uint32_t u = ((high & 0x7Fu) << 14) | ((middle & 0x7Fu) << 7) | (low & 0x7Fu);
  return static_cast<int32_t>(u) - static_cast<int32_t>(key);
}

}  // namespace zef
