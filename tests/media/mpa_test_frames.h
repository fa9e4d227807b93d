// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef::test {

// An MPEG 1 Layer III frame at 44100 Hz without CRC: the header for bit rate
// index `index` (kbit/s `kbps`), zero-filled to the standard's length of
// 144 × bit rate / 44100 bytes (+1 with padding). `mode_byte` is the
// header's last byte (0x44 joint stereo, 0xC4 mono).
inline std::string Mpeg1Frame(int index, int kbps, bool padding = false, uint8_t mode_byte = 0x44) {
  std::string f(static_cast<size_t>(144 * kbps * 1000 / 44100 + (padding ? 1 : 0)), '\0');
  f[0] = '\xFF';
  f[1] = '\xFB';
  f[2] = static_cast<char>(index << 4 | (padding ? 2 : 0));
  f[3] = static_cast<char>(mode_byte);
  return f;
}

inline std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

inline void PutBigEndian(std::string& to, size_t at, uint32_t v, int bytes = 4) {
  for (int i = bytes - 1; i >= 0; --i, v >>= 8) to[at + static_cast<size_t>(i)] = static_cast<char>(v & 0xFF);
}

// An ID3v2.3 header for a tag of `size` bytes (without the header) followed
// by that many zero bytes.
inline std::string Id3v2Tag(uint32_t size) {
  std::string t = "ID3\x03";
  t += std::string(2, '\0');
  t += static_cast<char>((size >> 21) & 0x7F);
  t += static_cast<char>((size >> 14) & 0x7F);
  t += static_cast<char>((size >> 7) & 0x7F);
  t += static_cast<char>(size & 0x7F);
  return t + std::string(size, '\0');
}

}  // namespace zef::test
