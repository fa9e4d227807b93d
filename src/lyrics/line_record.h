// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// One line record of a lyrics block: a display piece with its time. Two
// families exist, each with UCS-2 text (MP3, WMA) or UTF-8 text (OGG):
//
// Variable-row (6 + n bytes):
//   0     kind: 8 = first piece of a lyric line, 7 = continuation
//   1     0 (UCS-2) or 0x80 (UTF-8)
//   2..4  time in centiseconds, 24-bit big-endian (the encoder replaces it)
//   5     n, the text length in bytes
//   6..   text: UCS-2 little-endian or UTF-8, no terminator
//
// Fixed-row (54 bytes):
//   0     kind
//   1     time bits 23..16      2  0          3  time bits 15..8
//   4     time bits 7..0        5  0
//   6..53 UCS-2: 16 slots of 3 bytes (character little-endian, then 0);
//         unused slots hold a blank (20 00 00), a zero character is a blank.
//   UTF-8: every byte starts as 0x80 (byte 2 stays 0x80); byte 5 is the
//         UTF-8 byte count, the text follows from byte 6, and the byte after
//         it (when it is inside the record) is 0x80.
using LineRecord = std::vector<uint8_t>;

inline constexpr uint8_t kLineStart = 8;
inline constexpr uint8_t kContinuation = 7;
inline constexpr size_t kVariableRecordHeader = 6;
inline constexpr size_t kFixedRecordSize = 54;
inline constexpr size_t kFixedSlots = 16;
// A text length is one byte.
inline constexpr size_t kMaxRecordText = 255;
// UTF-8 room in a fixed-row record: bytes 6..53.
inline constexpr size_t kFixedUtf8Room = kFixedRecordSize - 6;

// Texts longer than a record holds are cut at a character boundary.
LineRecord MakeVariableRecord(uint8_t kind, int32_t time_cs, std::u16string_view text);
LineRecord MakeVariableRecordUtf8(uint8_t kind, int32_t time_cs, std::string_view utf8);
LineRecord MakeFixedRecord(uint8_t kind, int32_t time_cs, std::u16string_view text);
LineRecord MakeFixedRecordUtf8(uint8_t kind, int32_t time_cs, std::string_view utf8);

// The time a record carries before encoding.
int32_t VariableRecordTime(const LineRecord& record);
int32_t FixedRecordTime(const LineRecord& record);

// The UCS-2 text of a fixed-row record's 16 slots (`record` holds at least
// kFixedRecordSize bytes), without its trailing blanks.
std::u16string FixedRecordUnits(std::span<const uint8_t> record);
// `bytes` bytes of UCS-2 little-endian text (an odd last byte is left out).
std::u16string Ucs2Units(std::span<const uint8_t> text);

}  // namespace zef
