// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// How the lyrics service compares artists and titles (UTF-8 text).

// The comparison key: blanks and tabs left out, letters in lower case
// (ASCII, Latin-1, Greek and Cyrillic capitals are folded).
std::string MatchKey(std::string_view utf8);

// How alike two keys are, 0 to 100: the Dice coefficient of their character
// pairs (100 for equal keys; a key of one character matches only itself).
int KeySimilarity(std::string_view a, std::string_view b);

// The score of a song for a query, 0 to 100: the similarity of the titles
// weighs 60, that of the artists 40; a query part that is empty does not
// count (only the other one decides).
int SongScore(std::string_view query_artist_key, std::string_view query_title_key,
              std::string_view artist_key, std::string_view title_key);

// The title without a trailing play time " (m:ss)" or " (mm:ss)", as the
// candidate lists write it; the title itself when it has none.
std::string_view WithoutPlayTime(std::string_view title);

// " (m:ss)" for a play time in seconds; empty for 0.
std::string PlayTimeSuffix(int seconds);

}  // namespace zef
