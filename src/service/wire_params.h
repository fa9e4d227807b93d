// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// The service's reading of the values that clients encode byte by byte
// (see EncodeQuery and EncodeForm).
//
// A value is a run of "%" and two digits, each digit a hexadecimal digit
// or a blank (the blank padding of bytes below 0x10: "% 9" is a tab); a
// blank may arrive as "%20", the way an HTTP layer escapes it in a request
// line ("%%209"). Other characters stand for themselves. The decoded bytes
// must be UTF-8 without zero bytes. Then the caller's escape "%26" becomes
// "&", and "*****" (no value) becomes the empty text.

// nullopt when the value is malformed.
std::optional<std::string> DecodeWireValue(std::string_view raw);

// "name=value&...": names lower-cased (they are read without regard to
// case), the first of equal names wins, a part without "=" has an empty
// value. nullopt when a value is malformed, longer than `max_value_bytes`
// once decoded, or when there are more than `max_params` parts.
std::optional<std::map<std::string, std::string>> ParseWireParams(std::string_view text,
                                                                  size_t max_value_bytes,
                                                                  size_t max_params = 32);

}  // namespace zef
