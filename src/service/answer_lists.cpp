// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/answer_lists.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zef {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// atoi without undefined overflow: blanks, a sign, digits; clamped.
int AtoI(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long v = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    v = v * 10 + (s[i] - '0');
    // The value is capped at INT_MAX + 1 so that further digits cannot overflow. Negated, that cap
    // is exactly INT_MIN, while a positive cap clamps to INT_MAX.
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The list's count and the fields after the first "@#". A text that ends
// with "@#" has no empty field after it.
size_t SplitList(std::string_view answer, std::vector<std::string_view>& fields) {
  // The count is the text before the first "@#".
  size_t first = answer.find(kFieldEnd);
  if (first == std::string_view::npos) return 0;
  int count = AtoI(answer.substr(0, first));
  if (count <= 0) return 0;
  size_t pos = first + kFieldEnd.size();
  // The loop stops as soon as pos reaches the end, so a trailing "@#" adds no empty field.
  while (pos < answer.size()) {
    size_t end = answer.find(kFieldEnd, pos);
    if (end == std::string_view::npos) {
      fields.push_back(answer.substr(pos));
      break;
    }
    fields.push_back(answer.substr(pos, end - pos));
    pos = end + kFieldEnd.size();
  }
  // The count is only an upper bound; callers also check how many fields are actually present.
  return std::min(static_cast<size_t>(count), kMaxListEntries);
}

}  // namespace

std::vector<SearchEntry> ParseSearchList(std::string_view answer) {
  std::vector<SearchEntry> entries;
  size_t first = answer.find(kFieldEnd);
  if (first == std::string_view::npos) return entries;
  int count = AtoI(answer.substr(0, first));
  // A count of zero or less, or one that cannot be read, gives a limit of 0 and so no entries.
  size_t limit = count <= 0 ? 0 : std::min(static_cast<size_t>(count), kMaxListEntries);
  size_t pos = first + kFieldEnd.size();
  // An entry needs an "@#" after its artist; its title runs to the next
  // "@#" or to the end of the text.
  while (entries.size() < limit) {
    size_t artist_end = answer.find(kFieldEnd, pos);
    // An artist without a following "@#" is not read as an entry.
    if (artist_end == std::string_view::npos) break;
    SearchEntry e;
    e.artist = std::string(answer.substr(pos, artist_end - pos));
    size_t title_start = artist_end + kFieldEnd.size();
    size_t title_end = answer.find(kFieldEnd, title_start);
    e.title = std::string(answer.substr(
        title_start, title_end == std::string_view::npos ? std::string_view::npos : title_end - title_start));
    entries.push_back(std::move(e));
    // The title ran to the end of the text, so nothing can follow it.
    if (title_end == std::string_view::npos) break;
    pos = title_end + kFieldEnd.size();
  }
  return entries;
}

std::vector<Candidate> ParseCandidateList(std::string_view answer) {
  std::vector<Candidate> out;
  std::vector<std::string_view> fields;
  size_t count = SplitList(answer, fields);
  // The bound on fields drops an incomplete candidate: "2@#a@#t@#5@#b@#u" yields the fields a, t,
  // 5, b, u, so only the first candidate is read.
  for (size_t i = 0; i < count && 3 * i + 2 < fields.size(); ++i) {
    Candidate c;
    c.artist = std::string(fields[3 * i]);
    c.title = std::string(fields[3 * i + 1]);
    c.score = AtoI(fields[3 * i + 2]);
    c.play_time_s = CandidatePlayTime(c.title);
    out.push_back(std::move(c));
  }
  return out;
}

int CandidatePlayTime(std::string_view title) {
  size_t colon = title.rfind(':');
  // "Song 3:45" gives 3 minutes and 45 seconds, 225 in all; "12:05" gives 725. A ":" at the start,
  // or after a non-digit, gives 0.
  if (colon == std::string_view::npos || colon == 0 || !IsDigit(title[colon - 1])) return 0;
  int minutes = title[colon - 1] - '0';
  if (colon >= 2 && IsDigit(title[colon - 2])) minutes += 10 * (title[colon - 2] - '0');
  int seconds = 0;
  // At most two digits after the ":" are read: "3:4" gives 184.
  for (size_t i = colon + 1; i < title.size() && i < colon + 3 && IsDigit(title[i]); ++i) {
    seconds = seconds * 10 + (title[i] - '0');
  }
  return minutes * 60 + seconds;
}

std::optional<Candidate> ChooseCandidate(std::string_view list, int32_t file_play_time_cs) {
  std::vector<Candidate> candidates = ParseCandidateList(list);
  if (candidates.empty()) return std::nullopt;
  // Highest score first; the stable sort keeps the list's order among equal scores.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  // Hundredths are turned into whole seconds, so a play time under one second counts as unknown.
  const int file_s = file_play_time_cs / 100;
  if (file_s != 0) {
    // Sorting by closeness alone, stably, keeps the score order inside each
    // group of equal closeness.
    auto closeness = [file_s](const Candidate& c) {
      // Larger means closer. For a 200-second file, candidates of 195 s and 210 s have distances 5
      // and 10, so the 195-second one comes first.
      return 1000000 - std::abs(static_cast<long long>(file_s) - c.play_time_s);
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b) { return closeness(a) > closeness(b); });
  }
  return candidates.front();
}

}  // namespace zef
