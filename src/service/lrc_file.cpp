// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lrc_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/code_page.h"

namespace zef {

namespace {

// Drops spaces and tabs at both ends and a CR at the end, so lines of CR LF files lose their CR.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trim(std::string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// "m:ss", "mm:ss", with ".x", ".xx", ".xxx" or ":xx" after them; minutes up
// to three digits. Hundredths, or nothing.
std::optional<int64_t> ReadTime(std::string_view t) {
  size_t i = 0;
  int64_t minutes = 0;
  size_t digits = 0;
  // A fourth minute digit stops the loop where ':' is required, so "1000:00" is no time.
  while (i < t.size() && IsDigit(t[i]) && digits < 3) {
    minutes = minutes * 10 + (t[i++] - '0');
    ++digits;
  }
  if (digits == 0 || i >= t.size() || t[i] != ':') return std::nullopt;
  ++i;
  if (i + 2 > t.size() || !IsDigit(t[i]) || !IsDigit(t[i + 1])) return std::nullopt;
  int64_t seconds = (t[i] - '0') * 10 + (t[i + 1] - '0');
  i += 2;
  int64_t fraction = 0;
  if (i < t.size()) {
    if (t[i] != '.' && t[i] != ':') return std::nullopt;
    ++i;
    size_t start = i;
    while (i < t.size() && IsDigit(t[i]) && i - start < 3) fraction = fraction * 10 + (t[i++] - '0');
    if (i == start || i != t.size()) return std::nullopt;
    // Tenths, hundredths or milliseconds, as hundredths.
    static constexpr int64_t kScale[] = {0, 10, 1};
    // Tenths, hundredths and milliseconds by digit count: "1:02.5" gives 50 and 6250 in all, and
    // "1:02.345" gives 34 (truncated) and 6234.
    fraction = i - start == 3 ? fraction / 10 : fraction * kScale[i - start];
  }
  // A tag with seconds above 59 is no time and falls to the key:value branch of ParseLrc, where
  // its key is ignored.
  if (seconds > 59) return std::nullopt;
  return (minutes * 60 + seconds) * 100 + fraction;
}

struct Line {
  int64_t time_cs;
  std::string text;
};

}  // namespace

std::optional<LibrarySong> ParseLrc(std::string_view bytes, std::string_view file_name, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<LibrarySong> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Anything that is not valid UTF-8 is converted from the ANSI code page, so the song's texts are
  // UTF-8 either way.
  std::string text = CodePage::IsValidUtf8(bytes) ? std::string(bytes) : AnsiCodePage().ToUtf8(bytes);

  LibrarySong song;
  std::vector<Line> lines;
  int64_t offset_cs = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    pos = end + 1;
    std::vector<int64_t> times;
    // A line with no time tag, such as an [ar:] line, adds no lyric line; a bracket that is
    // neither time nor key:value stays in the text.
    while (!line.empty() && line.front() == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) break;
      std::string_view tag = line.substr(1, close - 1);
      if (std::optional<int64_t> t = ReadTime(tag)) {
        times.push_back(*t);
      } else if (size_t colon = tag.find(':'); colon != std::string_view::npos) {
        std::string_view key = tag.substr(0, colon);
        std::string value = Trim(tag.substr(colon + 1));
        if (EqualNoCase(key, "ar")) {
          song.artist = value;
        } else if (EqualNoCase(key, "ti")) {
          song.title = value;
        } else if (EqualNoCase(key, "al")) {
          song.album = value;
        } else if (EqualNoCase(key, "length")) {
          // Capped at 5999 s (99:59), as ReadTime allows 999 minutes.
          if (std::optional<int64_t> t = ReadTime(value))
            song.play_time_s = static_cast<int>(std::min<int64_t>(*t / 100, 5999));
        } else if (EqualNoCase(key, "offset")) {
          // [offset:500] gives 50 hundredths, so a line at 1000 is written at 950; a value that is
          // no number gives 0, and one hour either way is the limit.
          offset_cs = std::clamp<int64_t>(std::atoll(value.c_str()), -3600000, 3600000) / 10;
        }
      } else {
        break;
      }
      line.remove_prefix(close + 1);
    }
    // Each time tag repeats the text: "[00:10][00:20]x" makes two lines.
    for (int64_t t : times) lines.push_back({t, Trim(line)});
  }

  if (song.artist.empty() || song.title.empty()) {
    std::string stem(file_name);
    if (size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
    // For "Artist - Title.lrc", the extension goes at the last dot and the first " - " splits;
    // tags already read win over the name.
    if (size_t dash = stem.find(" - "); dash != std::string::npos) {
      if (song.artist.empty()) song.artist = Trim(stem.substr(0, dash));
      if (song.title.empty()) song.title = Trim(stem.substr(dash + 3));
    }
  }
  if (song.artist.empty() || song.title.empty())
    return fail("no artist or no title ([ar:], [ti:] or a name \"Artist - Title\")");
  if (lines.empty()) return fail("no timed lyric line");

  // Stable, so lines with equal times keep their order in the file.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.time_cs < b.time_cs; });
  // 599999 hundredths, written "[99:59:99]"; clamping keeps minutes at two digits within the
  // 16-byte tag.
  constexpr int64_t kLast = 99 * 6000 + 59 * 100 + 99;
  for (const Line& l : lines) {
    int64_t t = std::clamp<int64_t>(l.time_cs - offset_cs, 0, kLast);
    char tag[16];
    std::snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", static_cast<int>(t / 6000),
                  static_cast<int>(t / 100 % 60), static_cast<int>(t % 100));
    song.lyrics += tag;
    song.lyrics += l.text;
    song.lyrics += "\r\n";
  }
  // The limit is on the bytes in the ANSI code page, not on the UTF-8 size.
  if (AnsiCodePage().FromUtf8(song.lyrics).size() > kMaxLyricsBytes) return fail("lyrics too long");
  return song;
}

}  // namespace zef
