// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zef {

// The byte-wise encoding of query and form values on the wire to the lyrics
// service.
//
// Text is converted from the ANSI code page to UTF-8 (through UTF-16). In the
// part that carries values, parameter names, "=" and "&" are copied as they
// are; every byte of a value (from the byte after "=" up to the next "&" or
// the end) is written as "%" and the byte printed with "%2.x": lower-case
// hexadecimal, at least two characters, a byte below 0x10 padded on the left
// with a blank ("% 9" for a tab). Letters and digits are encoded too: the
// value AB becomes %41%42. An empty value leaves nothing between "=" and "&".
// An ampersand inside a value must have been escaped by the caller (as the
// three characters %26, see EscapeValue); those are then encoded once more.

inline constexpr size_t kEncodedQueryCapacity = 2048;
inline constexpr size_t kQueryUtf16Units = 260;
inline constexpr size_t kQueryUtf8Bytes = 520;

// A request text ("path?name=value&..."): everything up to and including the
// first "?" is copied unchanged, the rest is encoded as above (a text
// without "?" is copied whole). The text is converted to at most 260 UTF-16
// units and at most 520 UTF-8 bytes, both cut at a character boundary, and
// the result holds at most `capacity` - 1 bytes: an encoded byte that would
// not fit whole is left out with everything after it.
std::string EncodeQuery(std::string_view request, size_t capacity = kEncodedQueryCapacity);

// A form body ("name=value&..."): the same encoding from the first byte on,
// over the whole text (no length limit). The body always ends with one zero
// byte, which is part of it and counts in its size().
std::string EncodeForm(std::string_view text);

}  // namespace zef
