// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zef {

// The scrambled lyrics payload of a "1" or "4" answer:
//
//   characters 0..12   the marker "[Tollvaneamp]" (any case)
//   characters 13..18  three header bytes, two characters each; the first is 100,
//                      the second and third form the scrambling key
//   characters 19..    the scrambled lyrics bytes, two characters each, up to the
//                      end or a zero character
//
// A pair c1 c2 stands for the byte (c1 * 16 + c2 - 17) modulo 256. The
// service writes the byte b as 'K' + (b >> 4), 'a' + (b & 15); any pair that
// gives the byte is read. The scrambling tables are in scramble_tables.h.

inline constexpr std::string_view kPayloadMarker = "[Tollvaneamp]";
inline constexpr uint8_t kPayloadVersion = 100;

// Codes of UnwrapLyrics.
enum UnwrapResult : int {
  kUnwrapOk = 0,
  kUnwrapMalformed = -1,  // no marker, too short for the header, or an odd pair count
  kUnwrapBadHeader = -2,  // the first header byte is not 100
};

// Clears `out` and fills it with the unscrambled lyrics text (narrow text in
// the ANSI code page as the service sent it), cut at a character boundary to
// at most capacity - 1 bytes.
UnwrapResult UnwrapLyrics(std::string_view payload, std::string& out, size_t capacity);
// The same into a caller's buffer of `capacity` bytes: out[0] is cleared
// first, the text is terminated, nothing is written past capacity.
UnwrapResult UnwrapLyrics(std::string_view payload, char* out, size_t capacity);

// The service side: the payload for `text` (ANSI bytes, no zero byte)
// scrambled with `key`.
std::string ScrambleLyrics(std::string_view text, uint16_t key);

}  // namespace zef
