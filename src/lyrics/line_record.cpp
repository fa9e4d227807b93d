// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/line_record.h"

namespace zef {

namespace {

// Longest prefix of `utf8` within `room` bytes that does not split a character.
size_t Utf8Boundary(std::string_view utf8, size_t room) {
  // A text that fits is kept whole; otherwise n starts at the byte just past the room, which
  // exists because size > room, and steps back over continuation bytes (10xxxxxx) so the cut falls
  // before a lead byte. Example: room 5 over "abcd" plus C3 A9 (6 bytes): utf8[5] is A9, so n
  // becomes 4, and C3 is a lead byte, so "abcd" is kept.
  if (utf8.size() <= room) return utf8.size();
  size_t n = room;
  while (n > 0 && (static_cast<uint8_t>(utf8[n]) & 0xC0) == 0x80) --n;
  return n;
}

void PutTime24(uint8_t* p, int32_t time_cs) {
  // Only the low 24 bits are written, high byte first: 599999 (0x0927BF) gives 09 27 BF.
  uint32_t t = static_cast<uint32_t>(time_cs);
  p[0] = static_cast<uint8_t>(t >> 16);
  p[1] = static_cast<uint8_t>(t >> 8);
  p[2] = static_cast<uint8_t>(t);
}

}  // namespace

LineRecord MakeVariableRecord(uint8_t kind, int32_t time_cs, std::u16string_view text) {
  // The length byte counts text bytes, so at most 127 UCS-2 units fit (255 / 2) and longer text is
  // cut there; each unit is stored low byte first.
  size_t chars = std::min(text.size(), kMaxRecordText / 2);
  LineRecord r(kVariableRecordHeader + chars * 2, 0);
  r[0] = kind;
  PutTime24(&r[2], time_cs);
  r[5] = static_cast<uint8_t>(chars * 2);
  for (size_t i = 0; i < chars; ++i) {
    r[6 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    r[7 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
  }
  return r;
}

LineRecord MakeVariableRecordUtf8(uint8_t kind, int32_t time_cs, std::string_view utf8) {
  size_t n = Utf8Boundary(utf8, kMaxRecordText);
  LineRecord r(kVariableRecordHeader + n, 0);
  r[0] = kind;
  // Byte 1 set to 0x80 marks the text as UTF-8; the cut keeps at most 255 bytes without splitting
  // a character.
  r[1] = 0x80;
  PutTime24(&r[2], time_cs);
  r[5] = static_cast<uint8_t>(n);
  std::copy(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(n), r.begin() + 6);
  return r;
}

LineRecord MakeFixedRecord(uint8_t kind, int32_t time_cs, std::u16string_view text) {
  LineRecord r(kFixedRecordSize, 0);
  uint32_t t = static_cast<uint32_t>(time_cs);
  r[0] = kind;
  r[1] = static_cast<uint8_t>(t >> 16);
  // Fixed rows keep the time's top byte at 1 and its low two bytes at 3 and 4, so byte 2 stays the
  // zero from the fill.
  r[3] = static_cast<uint8_t>(t >> 8);
  r[4] = static_cast<uint8_t>(t);
  for (size_t slot = 0; slot < kFixedSlots; ++slot) {
    // Slots past the text and zero characters become blanks, which FixedRecordUnits strips again
    // as trailing blanks; the third byte of each slot stays 0.
    char16_t c = slot < text.size() ? text[slot] : u' ';
    if (c == 0) c = u' ';
    r[6 + 3 * slot] = static_cast<uint8_t>(c & 0xFF);
    r[7 + 3 * slot] = static_cast<uint8_t>(c >> 8);
  }
  return r;
}

LineRecord MakeFixedRecordUtf8(uint8_t kind, int32_t time_cs, std::string_view utf8) {
  // Filling with 0x80 leaves byte 2 and the byte after the text at 0x80, as the layout asks; only
  // the 48 bytes 6..53 take text.
  LineRecord r(kFixedRecordSize, 0x80);
  uint32_t t = static_cast<uint32_t>(time_cs);
  size_t n = Utf8Boundary(utf8, kFixedUtf8Room);
  r[0] = kind;
  r[1] = static_cast<uint8_t>(t >> 16);
  r[3] = static_cast<uint8_t>(t >> 8);
  r[4] = static_cast<uint8_t>(t);
  r[5] = static_cast<uint8_t>(n);
  std::copy(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(n), r.begin() + 6);
  return r;
}

int32_t VariableRecordTime(const LineRecord& r) {
  // A record shorter than its header reads as time 0 instead of being read past its end.
  if (r.size() < kVariableRecordHeader) return 0;
  return static_cast<int32_t>((uint32_t{r[2]} << 16) | (uint32_t{r[3]} << 8) | r[4]);
}

int32_t FixedRecordTime(const LineRecord& r) {
  if (r.size() < kFixedRecordSize) return 0;
  return static_cast<int32_t>((uint32_t{r[1]} << 16) | (uint32_t{r[3]} << 8) | r[4]);
}

std::u16string FixedRecordUnits(std::span<const uint8_t> record) {
  std::u16string units;
  if (record.size() < kFixedRecordSize) return units;
  for (size_t slot = 0; slot < kFixedSlots; ++slot) {
    units += static_cast<char16_t>(record[6 + 3 * slot] | (record[7 + 3 * slot] << 8));
  }
  while (!units.empty() && units.back() == u' ') units.pop_back();
  return units;
}

std::u16string Ucs2Units(std::span<const uint8_t> text) {
  // Integer division drops an odd last byte.
  std::u16string units(text.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(text[2 * i] | (text[2 * i + 1] << 8));
  }
  return units;
}

}  // namespace zef
