// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/snc_importer.h"

#include <cstdio>

#include "editor/editor_row.h"

namespace zef {

namespace {

constexpr std::string_view kTimeMark = "\xA2\xD0";
constexpr std::string_view kEndMark = "\xA2\xE2";
// The largest value ReadDecimal gives, so TakeTimes can show at most "9999:99:99".
constexpr long kMaxTimeValue = 99999999;

// A part without its first two and last two bytes.
std::string Inner(std::string_view part) {
  return part.size() <= 4 ? std::string() : std::string(part.substr(2, part.size() - 4));
}

long ReadDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Held, not wrapped: any such value is far past a readable time anyway.
    if (value > kMaxTimeValue) value = kMaxTimeValue;
  }
  return value;
}

}  // namespace

size_t SncImporter::CountLines(std::string_view text) const {
  size_t count = 0;
  // The count is an upper bound on records: Parse stops early when a record's time mark or end
  // mark is missing.
  for (size_t at = text.find(kTimeMark); at != std::string_view::npos; at = text.find(kTimeMark, at + 1)) {
    ++count;
  }
  return count;
}

void SncImporter::Parse(std::string_view text) {
  times_.clear();
  lyrics_.clear();
  const size_t count = CountLines(text);
  size_t cursor = 0;
  for (size_t n = 0; n < count; ++n) {
    const size_t time_mark = text.find(kTimeMark, cursor);
    if (time_mark == std::string_view::npos) break;
    const size_t time_end = time_mark + kTimeMark.size();
    // The part begins at the cursor, so it takes the two leading bytes (or the previous end mark)
    // with it: "xx12345" plus the time mark gives the time text "12345".
    std::string time = Inner(text.substr(cursor, time_end - cursor));
    cursor = time_end;

    const size_t end_mark = text.find(kEndMark, cursor);
    if (end_mark == std::string_view::npos) break;
    std::string lyric = Inner(text.substr(cursor, end_mark - cursor));
    // The cursor stays on the end mark, so the next time part starts with it and Inner strips it
    // as that part's first two bytes.
    cursor = end_mark;

    times_.push_back(std::move(time));
    lyrics_.push_back(std::move(lyric));
  }
}

void SncImporter::TakeTimes(std::vector<std::string>& out) const {
  for (const std::string& time : times_) {
    const long v = ReadDecimal(time);
    char text[48];
    // Example: v = 1234567 gives "123:45:67"; the precision pads each field to at least two
    // digits, so v = 5 gives "00:00:05".
    std::snprintf(text, sizeof text, "%.2ld:%.2ld:%.2ld", v / 10000, (v % 10000) / 100, v % 100);
    out.emplace_back(text);
  }
}

void SncImporter::TakeLyrics(std::vector<std::string>& out) const {
  for (const std::string& lyric : lyrics_) {
    std::string converted;
    converted.reserve(lyric.size());
    for (size_t i = 0; i < lyric.size(); ++i) {
      if (lyric[i] == '\r' || lyric[i] == '\n') {
        // A lone byte of the pair would otherwise leave half a double-byte
        // character that swallows the next one.
        if (lyric[i] == '\r' && i + 1 < lyric.size() && lyric[i + 1] == '\n') ++i;
        // Each break becomes the whole mark; every other byte is copied unchanged, with no code
        // page conversion.
        converted += kBreakMark;
      } else {
        converted += lyric[i];
      }
    }
    out.push_back(std::move(converted));
  }
}

}  // namespace zef
