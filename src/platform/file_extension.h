// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "platform/ascii_text.h"

namespace zef {

// True when `path` has a "." and the three characters after the last "."
// equal `ext` without regard to case. Only three characters are compared,
// so "song.mp3x" has the extension "mp3".
constexpr bool HasExtension(std::string_view path, std::string_view ext) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  return PrefixEqualNoCase(path.substr(dot + 1), ext, 3);
}

}  // namespace zef
