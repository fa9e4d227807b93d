// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/library_song.h"

namespace zef {

// Reading .lrc files into library songs.
//
// The text is UTF-8 (a byte order mark is skipped); a file that is not
// valid UTF-8 is read as ANSI code page text. Tags: [ar:] artist, [ti:]
// title, [al:] album, [length:] play time (m:ss, mm:ss, optionally with
// hundredths), [offset:] milliseconds to show every line sooner (negative:
// later); other tags are ignored. Timed lines carry one or more time tags
// "[m:ss]", "[mm:ss.xx]", "[mm:ss:xx]" or "[mm:ss.xxx]" before their text;
// each tag gives one lyric line. Lines are ordered by time (stable) and
// written as synced lyrics text with "[mm:ss:cc]" tags (at most 99:59:99).
//
// Without [ar:] or [ti:], a file name of the form "Artist - Title" gives
// them. Without both, without any timed line, or with lyrics longer than
// kMaxLyricsBytes once in the ANSI code page, there is no song and `error`
// says why.

inline constexpr size_t kMaxLyricsBytes = 32000;

// `file_name` is the file's name without folder (the extension is ignored).
std::optional<LibrarySong> ParseLrc(std::string_view bytes, std::string_view file_name, std::string* error);

}  // namespace zef
