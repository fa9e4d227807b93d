// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/song_match.h"

#include "platform/code_page.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zef {

namespace {

// Code points of UTF-8 text; a broken sequence gives its bytes one by one.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The sequence length comes from the lead byte alone (0xxxxxxx, 110xxxxx, 1110xxxx, 11110xxx);
    // any other lead byte, or a sequence cut off by the end, becomes one code point equal to that
    // byte.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(b);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += len;
  }
  return out;
}

// Folds ASCII, Latin-1 (except the multiplication sign 0xD7), basic Greek and Cyrillic capitals to
// small letters; every other code point is returned unchanged.
char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c >= 0x391 && c <= 0x3A9) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

std::string MatchKey(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : CodePoints(utf8)) {
    // Blanks and tabs are dropped, so "The Band" and "the  band" both give "theband".
    if (c == ' ' || c == '\t') continue;
    CodePage::AppendUtf8(out, Fold(c));
  }
  return out;
}

int KeySimilarity(std::string_view a, std::string_view b) {
  if (a == b) return 100;
  std::vector<char32_t> x = CodePoints(a);
  std::vector<char32_t> y = CodePoints(b);
  // Unequal keys of fewer than two code points have no pairs to compare and score 0.
  if (x.size() < 2 || y.size() < 2) return 0;
  std::vector<uint64_t> px;
  std::vector<uint64_t> py;
  // Each pair of adjacent code points is packed into one 64-bit number, the first in the high
  // half, so pairs can be sorted and compared as integers.
  for (size_t i = 0; i + 1 < x.size(); ++i) px.push_back(static_cast<uint64_t>(x[i]) << 32 | x[i + 1]);
  for (size_t i = 0; i + 1 < y.size(); ++i) py.push_back(static_cast<uint64_t>(y[i]) << 32 | y[i + 1]);
  std::sort(px.begin(), px.end());
  std::sort(py.begin(), py.end());
  size_t common = 0;
  for (size_t i = 0, j = 0; i < px.size() && j < py.size();) {
    if (px[i] == py[j]) {
      ++common;
      ++i;
      ++j;
    } else if (px[i] < py[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  // Twice the shared pairs over all pairs, in percent: "abc" and "abd" have ab,bc and ab,bd, one
  // shared, so 200*1/4 = 50.
  return static_cast<int>(200 * common / (px.size() + py.size()));
}

int SongScore(std::string_view query_artist_key, std::string_view query_title_key,
              std::string_view artist_key, std::string_view title_key) {
  if (query_artist_key.empty() && query_title_key.empty()) return 0;
  if (query_artist_key.empty()) return KeySimilarity(query_title_key, title_key);
  if (query_title_key.empty()) return KeySimilarity(query_artist_key, artist_key);
  // The title weighs 60 and the artist 40: similarities 100 and 50 give (6000+2000)/100 = 80.
  return (60 * KeySimilarity(query_title_key, title_key) + 40 * KeySimilarity(query_artist_key, artist_key)) /
         100;
}

std::string_view WithoutPlayTime(std::string_view title) {
  // " (m:ss)" is 7 characters, " (mm:ss)" 8.
  for (size_t len : {size_t{7}, size_t{8}}) {
    // The title must be longer than the suffix, so a title that is only " (3:45)" stays whole.
    if (title.size() <= len) continue;
    std::string_view tail = title.substr(title.size() - len);
    size_t minutes = len - 6;
    bool ok = tail[0] == ' ' && tail[1] == '(' && tail.back() == ')' && tail[2 + minutes] == ':';
    for (size_t i = 2; ok && i < len - 1; ++i) {
      if (i != 2 + minutes && (tail[i] < '0' || tail[i] > '9')) ok = false;
    }
    // "Song (3:45)" becomes "Song"; the 7-character form is tried before the 8-character one.
    if (ok) return title.substr(0, title.size() - len);
  }
  return title;
}

std::string PlayTimeSuffix(int seconds) {
  if (seconds <= 0) return {};
  char buf[32];
  // Minutes are capped at 99 so the result fits the " (mm:ss)" form WithoutPlayTime removes: 245
  // gives " (4:05)", 6000 gives " (99:00)".
  std::snprintf(buf, sizeof buf, " (%d:%02d)", std::min(seconds / 60, 99), seconds % 60);
  return buf;
}

}  // namespace zef
