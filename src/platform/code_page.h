// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zef {

// Conversions between the ANSI code page (narrow text, CP949 unless chosen
// otherwise), UCS-2 little-endian and UTF-8.
//
// The rules follow the platform conversion calls the program was written
// against: nothing is ever reported as a failure, a character that the target
// cannot hold becomes the default character ("?"), and a byte sequence that
// is not valid in the source becomes the default character too (one per bad
// byte). Characters outside the Basic Multilingual Plane become surrogate
// pairs in UCS-2 and the default character in the ANSI code page.
//
// A CodePage is safe to use from several threads; each conversion locks.
class CodePage {
 public:
  // Throws std::invalid_argument when iconv does not know the code page.
  explicit CodePage(const std::string& name = "CP949");
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  const std::string& Name() const { return name_; }

  // True when `byte` opens a double-byte character in this code page.
  bool IsLeadByte(uint8_t byte) const { return lead_[byte]; }
  // True when the code page has any double-byte characters at all.
  bool IsDoubleByte() const { return double_byte_; }

  std::u16string ToUcs2(std::string_view ansi) const;
  std::string FromUcs2(std::u16string_view ucs2) const;
  std::string ToUtf8(std::string_view ansi) const;
  std::string FromUtf8(std::string_view utf8) const;

  // Byte length of the longest prefix of `ansi` with at most `max_bytes`
  // bytes that does not split a double-byte character.
  size_t CharBoundary(std::string_view ansi, size_t max_bytes) const;
  // The number of characters in `ansi`: a double-byte character counts
  // once, a lead byte at the very end as one character.
  size_t CharCount(std::string_view ansi) const;

  static constexpr char kDefaultChar = '?';

  // Appends one code point as UTF-8.
  static void AppendUtf8(std::string& out, char32_t code_point);
  // True when `bytes` is well-formed UTF-8: no overlong forms, no
  // surrogates, nothing past U+10FFFF, nothing cut short.
  static bool IsValidUtf8(std::string_view bytes);

  // UTF-8 <-> UTF-16 without any code page; invalid input becomes U+003F.
  static std::string Ucs2ToUtf8(std::u16string_view ucs2);
  static std::u16string Utf8ToUcs2(std::string_view utf8);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::array<bool, 256> lead_{};
  bool double_byte_ = false;
};

// The process-wide ANSI code page. SetAnsiCodePage returns false (and keeps
// the previous one) when the name is unknown.
const CodePage& AnsiCodePage();
bool SetAnsiCodePage(const std::string& name);

}  // namespace zef
