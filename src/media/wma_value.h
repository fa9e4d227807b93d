// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// The kinds of value a WMA attribute holds.
enum class WmaType { kDword, kString, kBinary, kBool, kQword, kWord, kGuid };

// One WMA attribute value: its type and its bytes as the file stores them
// (a text as UTF-16 little-endian with its terminating zero, numbers
// little-endian: DWORD and BOOL 4 bytes, QWORD 8, WORD 2; a GUID 16 bytes).
struct WmaValue {
  WmaType type = WmaType::kBinary;
  std::vector<uint8_t> bytes;

  static WmaValue Text(std::u16string_view text);
  static WmaValue Binary(std::span<const uint8_t> data);
  static WmaValue Dword(uint32_t value);
  static WmaValue Qword(uint64_t value);
  static WmaValue Word(uint16_t value);
  static WmaValue Bool(bool value);

  // The text up to its first zero character (bytes taken as UTF-16
  // little-endian, an odd last byte ignored).
  std::u16string AsText() const;
  // The little-endian number in the first (at most 8) bytes; 0 when empty.
  uint64_t AsNumber() const;

  bool operator==(const WmaValue&) const = default;
};

}  // namespace zef
