// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_payload.h"

#include <array>
#include <cstring>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "service/scramble_tables.h"

namespace zef {

namespace {

constexpr size_t kHeaderChars = 19;

uint8_t PairByte(char c1, char c2) {
  return static_cast<uint8_t>(static_cast<unsigned char>(c1) * 16 + static_cast<unsigned char>(c2) - 17);
}

std::array<uint8_t, 8> RowSelectors(uint16_t key) {
  int a = 0;
  int b = 0;
  for (uint16_t m : scramble::kMaskA) a += (key & m) != 0;
  for (uint16_t m : scramble::kMaskB) b += (key & m) != 0;
  std::array<uint8_t, 8> selector{};
  for (size_t i = 0; i < 8; ++i) {
    int r = scramble::kRowOffsets[i] + a * b - 1;
    if (r >= 64) r -= 64;
    // The offsets keep r in 0..63; the mask is a guard against table edits.
    selector[scramble::kRowOrder[i] & 7] = static_cast<uint8_t>(r & 63);
  }
  return selector;
}

uint8_t RotateLeft(uint8_t v, unsigned n) {
  n &= 7;
  return static_cast<uint8_t>((v << n) | (v >> ((8 - n) & 7)));
}

// Calls `each(pos, n)` for every byte position of a text of `size` bytes
// with its rotation amount n (0 to 7) from the table.
template <typename Each>
void ForEachRotation(size_t size, uint16_t key, Each each) {
  const std::array<uint8_t, 8> selector = RowSelectors(key);
  size_t pos = 0;
  for (size_t group = 0; pos < size; group = (group + 1) % 8) {
    const auto& row = scramble::kRotations[selector[group]];
    for (size_t k = scramble::kStartColumns[group] & 63; k < 64 && pos < size; ++k, ++pos)
      each(pos, row[k] & 7u);
  }
}

// Rotates every byte left by the table amount (unscrambling).
void RotateLeftAll(std::string& bytes, uint16_t key) {
  ForEachRotation(bytes.size(), key, [&bytes](size_t pos, unsigned n) {
    bytes[pos] = static_cast<char>(RotateLeft(static_cast<uint8_t>(bytes[pos]), n));
  });
}

}  // namespace

UnwrapResult UnwrapLyrics(std::string_view payload, std::string& out, size_t capacity) {
  out.clear();
  size_t end = payload.find('\0');
  if (end != std::string_view::npos) payload = payload.substr(0, end);
  if (payload.size() < kPayloadMarker.size() ||
      !PrefixEqualNoCase(payload, kPayloadMarker, kPayloadMarker.size())) {
    return kUnwrapMalformed;
  }
  if (payload.size() < kHeaderChars) return kUnwrapMalformed;
  const uint8_t version = PairByte(payload[13], payload[14]);
  const uint16_t key =
      static_cast<uint16_t>(PairByte(payload[15], payload[16]) << 8 | PairByte(payload[17], payload[18]));
  if (version != kPayloadVersion) return kUnwrapBadHeader;
  std::string_view pairs = payload.substr(kHeaderChars);
  if (pairs.size() % 2 != 0) return kUnwrapMalformed;

  std::string bytes;
  bytes.reserve(pairs.size() / 2);
  for (size_t i = 0; i < pairs.size(); i += 2) bytes += static_cast<char>(PairByte(pairs[i], pairs[i + 1]));
  RotateLeftAll(bytes, key);
  // A zero byte ends the text, as it would in the caller's buffer.
  size_t zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  if (capacity == 0) return kUnwrapOk;
  bytes.resize(AnsiCodePage().CharBoundary(bytes, capacity - 1));
  out = std::move(bytes);
  return kUnwrapOk;
}

UnwrapResult UnwrapLyrics(std::string_view payload, char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return kUnwrapMalformed;
  out[0] = '\0';
  std::string text;
  UnwrapResult rc = UnwrapLyrics(payload, text, capacity);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return rc;
}

std::string ScrambleLyrics(std::string_view text, uint16_t key) {
  // One pass into the final size: each byte rotated right by the table
  // amount (left by eight minus it) and written as its pair.
  std::string out(kHeaderChars + 2 * text.size(), '\0');
  char* p = out.data();
  auto pair = [&p](uint8_t b) {
    *p++ = static_cast<char>('K' + (b >> 4));
    *p++ = static_cast<char>('a' + (b & 15));
  };
  for (char c : kPayloadMarker) *p++ = c;
  pair(kPayloadVersion);
  pair(static_cast<uint8_t>(key >> 8));
  pair(static_cast<uint8_t>(key & 0xFF));
  ForEachRotation(text.size(), key,
                  [&](size_t pos, unsigned n) { pair(RotateLeft(static_cast<uint8_t>(text[pos]), 8 - n)); });
  return out;
}

}  // namespace zef
