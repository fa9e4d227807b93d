// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wma_value.h"

#include <algorithm>

namespace zef {

namespace {

// Writes the low `width` bytes of `value`, least significant first: Number(kWord, 0x1234, 2) gives
// 34 12, and any higher bytes are dropped.
WmaValue Number(WmaType type, uint64_t value, size_t width) {
  WmaValue v;
  v.type = type;
  for (size_t i = 0; i < width; ++i) v.bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return v;
}

}  // namespace

WmaValue WmaValue::Text(std::u16string_view text) {
  WmaValue v;
  v.type = WmaType::kString;
  // Two bytes per UTF-16 unit plus the two-byte terminator, so "Hi" becomes 48 00 69 00 00 00.
  v.bytes.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    v.bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    v.bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  v.bytes.push_back(0);
  v.bytes.push_back(0);
  return v;
}

WmaValue WmaValue::Binary(std::span<const uint8_t> data) {
  WmaValue v;
  v.type = WmaType::kBinary;
  v.bytes.assign(data.begin(), data.end());
  return v;
}

WmaValue WmaValue::Dword(uint32_t value) { return Number(WmaType::kDword, value, 4); }
WmaValue WmaValue::Qword(uint64_t value) { return Number(WmaType::kQword, value, 8); }
WmaValue WmaValue::Word(uint16_t value) { return Number(WmaType::kWord, value, 2); }
// A BOOL is stored in four bytes, like a DWORD.
WmaValue WmaValue::Bool(bool value) { return Number(WmaType::kBool, value ? 1 : 0, 4); }

std::u16string WmaValue::AsText() const {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

uint64_t WmaValue::AsNumber() const {
  uint64_t v = 0;
  // Walks from the highest kept byte down so byte 0 ends up lowest: 34 12 gives 0x1234, and bytes
  // past the eighth are ignored.
  for (size_t i = std::min<size_t>(bytes.size(), 8); i-- > 0;) v = (v << 8) | bytes[i];
  return v;
}

}  // namespace zef
