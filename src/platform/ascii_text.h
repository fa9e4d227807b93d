// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zef {

// Case folding of ASCII letters only: the byte rules of narrow text (double-
// byte characters included) stay untouched.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The C library's strnicmp over `n` characters: the strings match when their
// first `n` characters (or all of both, when one ends sooner) are equal
// without regard to case.
constexpr bool PrefixEqualNoCase(std::string_view a, std::string_view b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    char x = i < a.size() ? a[i] : '\0';
    char y = i < b.size() ? b[i] : '\0';
    if (AsciiLower(x) != AsciiLower(y)) return false;
    if (x == '\0') return true;
  }
  return true;
}

}  // namespace zef
