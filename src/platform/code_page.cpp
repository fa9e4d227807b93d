// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include "platform/ascii_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace zef {

namespace {

// Both directions go through UTF-16 little-endian bytes, which ToUcs2 and FromUcs2 pair into or
// split from char16_t units.
constexpr const char* kUtf16 = "UTF-16LE";

// Runs iconv over `in`, appending to `out`. On a sequence the target cannot
// hold or the source does not allow, appends `fallback` and skips `step`
// input bytes, or a whole double-byte pair when `lead` marks its first byte.
void Convert(iconv_t cd, const char* in, size_t in_len, std::string& out,
             std::string_view fallback, size_t step, const std::array<bool, 256>* lead = nullptr) {
  // Resets the descriptor's shift state, since one descriptor serves every call and an earlier
  // conversion may have left it mid-sequence.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t left = in_len;
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    // Success means all input was consumed; E2BIG only means the 4096-byte buffer filled, and its
    // contents are already appended.
    if (r != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: a character that cannot be converted, or a sequence
    // cut short at the end of the input.
    out.append(fallback);
    // With the lead table, a lead byte takes its trail byte along, so a bad double-byte character
    // yields one fallback rather than two.
    size_t want = lead != nullptr && (*lead)[static_cast<uint8_t>(*src)] ? 2 : step;
    // UTF-16 input: a surrogate pair is one character, one default character.
    if (step == 2 && left >= 4) {
      const uint8_t* u = reinterpret_cast<const uint8_t*>(src);
      const unsigned first = u[0] | (u[1] << 8), second = u[2] | (u[3] << 8);
      if (first >= 0xD800 && first < 0xDC00 && second >= 0xDC00 && second < 0xE000) want = 4;
    }
    // Never skips past the end: a lone lead byte as the last input byte skips only itself.
    size_t skip = want < left ? want : left;
    src += skip;
    left -= skip;
  }
  char* dst = buf;
  size_t room = sizeof buf;
  // A null input makes iconv write any final shift sequence of a stateful target encoding.
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf, static_cast<size_t>(dst - buf));
}

}  // namespace

// The descriptors carry conversion state, so every use holds `lock`; the -1 sentinel lets the
// destructor close only what iconv_open opened, also when the constructor throws.
struct CodePage::Impl {
  std::mutex lock;
  iconv_t to_ucs2 = reinterpret_cast<iconv_t>(-1);
  iconv_t from_ucs2 = reinterpret_cast<iconv_t>(-1);
  ~Impl() {
    if (to_ucs2 != reinterpret_cast<iconv_t>(-1)) iconv_close(to_ucs2);
    if (from_ucs2 != reinterpret_cast<iconv_t>(-1)) iconv_close(from_ucs2);
  }
};

CodePage::CodePage(const std::string& name) : impl_(std::make_unique<Impl>()), name_(name) {
  impl_->to_ucs2 = iconv_open(kUtf16, name.c_str());
  impl_->from_ucs2 = iconv_open(name.c_str(), kUtf16);
  if (impl_->to_ucs2 == reinterpret_cast<iconv_t>(-1) ||
      impl_->from_ucs2 == reinterpret_cast<iconv_t>(-1)) {
    throw std::invalid_argument("unknown code page: " + name);
  }
  // The lead-byte ranges of the double-byte code pages the program is used
  // with, as the platform declares them (iconv leaves out rows without any
  // assigned character, such as 0xFE in CP949). For any other code page a
  // byte is a lead byte when it alone is an incomplete sequence.
  struct Range {
    const char* name;
    uint8_t from, to;
  };
  static constexpr Range kKnown[] = {{"CP949", 0x81, 0xFE}, {"CP936", 0x81, 0xFE}, {"CP950", 0x81, 0xFE},
                                     {"CP932", 0x81, 0x9F}, {"CP932", 0xE0, 0xFC}};
  // CP932 has two entries, so every entry is checked instead of stopping at the first match.
  for (const Range& r : kKnown) {
    if (!EqualNoCase(name, r.name)) continue;
    for (int b = r.from; b <= r.to; ++b) lead_[static_cast<size_t>(b)] = true;
    double_byte_ = true;
  }
  // Probing runs only when no known table matched: each high byte is converted alone, and EINVAL
  // (an incomplete sequence) marks it a lead byte, while EILSEQ leaves it single.
  for (int b = 0x80; b < 0x100 && !double_byte_; ++b) {
    char in = static_cast<char>(b);
    char* src = &in;
    size_t left = 1;
    char out[8];
    char* dst = out;
    size_t room = sizeof out;
    iconv(impl_->to_ucs2, nullptr, nullptr, nullptr, nullptr);
    if (iconv(impl_->to_ucs2, &src, &left, &dst, &room) == static_cast<size_t>(-1) &&
        errno == EINVAL) {
      lead_[static_cast<size_t>(b)] = true;
    }
  }
  // A probed code page counts as double-byte only when some byte turned out to be a lead byte.
  double_byte_ = double_byte_ || std::find(lead_.begin(), lead_.end(), true) != lead_.end();
}

CodePage::~CodePage() = default;

std::u16string CodePage::ToUcs2(std::string_view ansi) const {
  std::string bytes;
  {
    std::lock_guard<std::mutex> guard(impl_->lock);
    // The fallback is the two UTF-16LE bytes of '?', giving one '?' per bad byte or bad pair.
    Convert(impl_->to_ucs2, ansi.data(), ansi.size(), bytes, std::string_view("?\0", 2), 1, &lead_);
  }
  // Pairs the output bytes little-endian into code units.
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                   (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string CodePage::FromUcs2(std::u16string_view ucs2) const {
  std::vector<char> bytes(ucs2.size() * 2);
  for (size_t i = 0; i < ucs2.size(); ++i) {
    bytes[2 * i] = static_cast<char>(ucs2[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(ucs2[i] >> 8);
  }
  std::string out;
  std::lock_guard<std::mutex> guard(impl_->lock);
  // Step 2 skips one unconvertible code unit per '?', or a whole surrogate pair, so a character
  // outside the BMP gives a single '?'.
  Convert(impl_->from_ucs2, bytes.data(), bytes.size(), out, std::string_view("?", 1), 2);
  return out;
}

std::string CodePage::ToUtf8(std::string_view ansi) const { return Ucs2ToUtf8(ToUcs2(ansi)); }

std::string CodePage::FromUtf8(std::string_view utf8) const { return FromUcs2(Utf8ToUcs2(utf8)); }

size_t CodePage::CharBoundary(std::string_view ansi, size_t max_bytes) const {
  size_t i = 0;
  while (i < ansi.size()) {
    // A lead byte takes two bytes only when a trail byte follows. With lead L, trail T and 'a',
    // max_bytes 1 returns 0 and max_bytes 2 returns 2, never splitting L T.
    size_t len = IsLeadByte(static_cast<uint8_t>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
    if (i + len > max_bytes) break;
    i += len;
  }
  return i;
}

size_t CodePage::CharCount(std::string_view ansi) const {
  size_t count = 0;
  for (size_t i = 0; i < ansi.size(); ++count) {
    // Same stepping as CharBoundary: L T a counts as 2, and a lone L at the end as one more.
    i += IsLeadByte(static_cast<uint8_t>(ansi[i])) && i + 1 < ansi.size() ? 2 : 1;
  }
  return count;
}

std::string CodePage::Ucs2ToUtf8(std::u16string_view ucs2) {
  std::string out;
  out.reserve(ucs2.size() * 3);
  for (size_t i = 0; i < ucs2.size(); ++i) {
    uint32_t c = ucs2[i];
    // A high surrogate followed by a low one is combined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. Any unpaired surrogate becomes '?'.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < ucs2.size() && ucs2[i + 1] >= 0xDC00 &&
        ucs2[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (ucs2[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = '?';
    }
    AppendUtf8(out, c);
  }
  return out;
}

void CodePage::AppendUtf8(std::string& out, char32_t c) {
  // The length follows from the code point's range; 0xE9 needs two bytes, 0xC0|3 = C3 and
  // 0x80|0x29 = A9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool CodePage::IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t len = 0;
    unsigned char low = 0x80;  // bounds of the second byte
    unsigned char high = 0xBF;
    // C0, C1 and F5 and above are rejected; only the second byte's range is narrowed, and later
    // bytes just need the 10xxxxxx form.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) low = 0xA0;   // overlong
      if (b == 0xED) high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) low = 0x90;   // overlong
      if (b == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    if (bytes.size() - i < len) return false;
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    if (second < low || second > high) return false;
    for (size_t k = 2; k < len; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

std::u16string CodePage::Utf8ToUcs2(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    uint8_t b = static_cast<uint8_t>(utf8[i]);
    // The lead byte's high bits give the length; continuation bytes and F8-FF give 0 and fail.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = len != 0 && i + len <= utf8.size();
    for (size_t k = 1; ok && k < len; ++k) {
      uint8_t t = static_cast<uint8_t>(utf8[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (c < kMin[len] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)) ok = false;
    // A failure emits one '?' and advances a single byte, so following bytes are retried as
    // starters: a truncated E2 82 gives two '?'.
    if (!ok) {
      out += u'?';
      ++i;
      continue;
    }
    // Above the BMP the value is split into a surrogate pair: 0x1F600 - 0x10000 = 0xF600 gives
    // D83D and DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += len;
  }
  return out;
}

namespace {
std::mutex g_ansi_lock;
std::shared_ptr<CodePage>& AnsiSlot() {
  // Created on first use with CP949 and read or replaced only under g_ansi_lock.
  static std::shared_ptr<CodePage> slot = std::make_shared<CodePage>("CP949");
  return slot;
}
}  // namespace

const CodePage& AnsiCodePage() {
  std::lock_guard<std::mutex> guard(g_ansi_lock);
  // The reference outlives the lock; it stays valid after a replacement because SetAnsiCodePage
  // keeps every replaced code page in `retired`.
  return *AnsiSlot();
}

bool SetAnsiCodePage(const std::string& name) {
  std::shared_ptr<CodePage> next;
  try {
    // Built before the lock is taken, so an unknown name returns false with the current code page
    // untouched.
    next = std::make_shared<CodePage>(name);
  } catch (const std::invalid_argument&) {
    return false;
  }
  std::lock_guard<std::mutex> guard(g_ansi_lock);
  // The previous code page stays alive: callers may still hold a reference.
  static std::vector<std::shared_ptr<CodePage>> retired;
  retired.push_back(AnsiSlot());
  AnsiSlot() = std::move(next);
  return true;
}

}  // namespace zef
