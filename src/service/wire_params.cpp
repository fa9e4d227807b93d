// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/wire_params.h"

#include "platform/ascii_text.h"
#include "platform/code_page.h"

namespace zef {

namespace {

// One digit of an encoded byte at `i`; advances `i`. -1 when there is none.
int Digit(std::string_view raw, size_t& i) {
  // Reads one digit slot of an encoded byte: "%20" and a plain blank both count as 0, so "% 9" and
  // "%%209" give the same digits 0 and 9, which make the tab byte 0x09.
  if (i >= raw.size()) return -1;
  // This three-byte test must come before the single-character path, which would return -1 on the
  // '%' of "%209".
  if (raw.substr(i, 3) == "%20") {
    i += 3;
    return 0;
  }
  char c = raw[i++];
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller's escape of "&" undone. Built anew rather than replaced in
// place.
std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 3, "%26") == 0) {
      out += '&';
      i += 3;
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> DecodeWireValue(std::string_view raw) {
  std::string out;
  // Each encoded byte takes at least three characters, so about a third of the raw length is
  // reserved.
  out.reserve(raw.size() / 3 + 1);
  for (size_t i = 0; i < raw.size();) {
    if (raw[i] != '%') {
      out += raw[i++];
      continue;
    }
    ++i;
    // A lone "%" at the end gives hi -1; lo is then forced to -1, so the single test below covers
    // both digits.
    int hi = Digit(raw, i);
    int lo = hi < 0 ? -1 : Digit(raw, i);
    // Two zero digits would make a zero byte, which a value may not hold.
    if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out += static_cast<char>(hi << 4 | lo);
  }
  // The UTF-8 check runs on the decoded bytes before "%26" is undone, so the escape itself is also
  // sent byte by byte.
  if (!CodePage::IsValidUtf8(out)) return std::nullopt;
  out = Unescape(out);
  // "*****" is compared after unescaping, so only that exact decoded text becomes empty.
  if (out == "*****") out.clear();
  return out;
}

std::optional<std::map<std::string, std::string>> ParseWireParams(std::string_view text,
                                                                  size_t max_value_bytes, size_t max_params) {
  std::map<std::string, std::string> params;
  size_t parts = 0;
  size_t pos = 0;
  // Empty text gives an empty map. With pos <= size, the last part is still read, and pos = size +
  // 1 after it ends the loop.
  while (pos <= text.size() && !text.empty()) {
    size_t end = text.find('&', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(pos, end - pos);
    pos = end + 1;
    // Empty parts from "&&" or a trailing "&" are skipped and do not count towards max_params.
    if (part.empty()) continue;
    // Counting happens before the part is parsed: with the default 32, the 33rd non-empty part
    // fails.
    if (++parts > max_params) return std::nullopt;
    size_t eq = part.find('=');
    std::string name(part.substr(0, eq));
    for (char& c : name) c = AsciiLower(c);
    std::optional<std::string> value =
        eq == std::string_view::npos ? std::optional<std::string>("") : DecodeWireValue(part.substr(eq + 1));
    if (!value || value->size() > max_value_bytes) return std::nullopt;
    // emplace ignores a name already present, so in "A=1&a=2" the first value "1" wins once both
    // names are lower-cased.
    params.emplace(std::move(name), std::move(*value));
  }
  return params;
}

}  // namespace zef
