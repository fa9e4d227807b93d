// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// The list answers of the lyrics service. Both start with a decimal count
// and "@#"; every field ends with "@#" (the last field of the list may end
// with the text instead).
//
//   search list:     count@#artist@#title@#artist@#title...
//   candidate list:  count@#artist@#title@#score@#...
//
// A candidate's title may end with its play time as "m:ss" or "mm:ss" after
// its last ":". Counts are read like the C library's atoi and are never
// trusted beyond the entries actually present (and at most kMaxListEntries).

inline constexpr size_t kMaxListEntries = 65536;
inline constexpr std::string_view kFieldEnd = "@#";

struct SearchEntry {
  std::string artist;
  std::string title;
};

struct Candidate {
  std::string artist;
  std::string title;
  int score = 0;
  int play_time_s = 0;
};

// The entries of a search list, in order; empty when the count is 0 or
// there is no "@#".
std::vector<SearchEntry> ParseSearchList(std::string_view answer);

// The candidates of a candidate list, in order; a candidate whose three
// fields are not all present is not read.
std::vector<Candidate> ParseCandidateList(std::string_view answer);

// Seconds of the "m:ss" / "mm:ss" at the last ":" of a title: one minute
// digit when the character before it is not a digit, else two; 0 when the
// last ":" does not follow a digit.
int CandidatePlayTime(std::string_view title);

// The candidate to use for a file of `file_play_time_cs` hundredths: by
// score, highest first; when the file's play time is known, candidates
// whose play time is closest to the file's come first, by score within
// equal closeness. nullopt for a list without candidates.
std::optional<Candidate> ChooseCandidate(std::string_view list, int32_t file_play_time_cs);

}  // namespace zef
