// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/query_encoding.h"

#include <cstdio>

#include "platform/code_page.h"

namespace zef {

namespace {

// Appends the encoded form of `utf8` to `out`, stopping before the first
// piece that would take `out` past `limit` bytes.
void EncodeValues(std::string_view utf8, std::string& out, size_t limit) {
  bool in_value = false;
  for (char c : utf8) {
    if (c == '&') {
      in_value = false;
    } else if (c == '=' && !in_value) {
      in_value = true;
    } else if (in_value) {
      char hex[8];
      // The blank padding of "%2.x" for bytes below 0x10 is what the service
      // expects; keep the exact format.
      int n = std::snprintf(hex, sizeof hex, "%%%2.x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      if (out.size() + static_cast<size_t>(n) > limit) return;
      out.append(hex, static_cast<size_t>(n));
      continue;
    }
    if (out.size() + 1 > limit) return;
    out += c;
  }
}

// Length of the longest prefix of `utf8` with at most `max` bytes that ends
// on a character boundary.
size_t Utf8Boundary(std::string_view utf8, size_t max) {
  if (utf8.size() <= max) return utf8.size();
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

std::string EncodeQuery(std::string_view request, size_t capacity) {
  std::string out;
  if (capacity == 0) return out;
  std::u16string units = AnsiCodePage().ToUcs2(request);
  if (units.size() > kQueryUtf16Units) {
    size_t keep = kQueryUtf16Units;
    // Never keep the first half of a surrogate pair alone.
    if (units[keep - 1] >= 0xD800 && units[keep - 1] < 0xDC00) --keep;
    units.resize(keep);
  }
  std::string utf8 = CodePage::Ucs2ToUtf8(units);
  utf8.resize(Utf8Boundary(utf8, kQueryUtf8Bytes));

  const size_t limit = capacity - 1;
  size_t question = utf8.find('?');
  size_t head = question == std::string::npos ? utf8.size() : question + 1;
  out.assign(utf8, 0, head < limit ? head : limit);
  if (out.size() < head) return out;
  EncodeValues(std::string_view(utf8).substr(head), out, limit);
  return out;
}

std::string EncodeForm(std::string_view text) {
  std::string out;
  EncodeValues(AnsiCodePage().ToUtf8(text), out, static_cast<size_t>(-1) - 1);
  out += '\0';
  return out;
}

}  // namespace zef
