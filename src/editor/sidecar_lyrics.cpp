// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sidecar_lyrics.h"

#include <sys/stat.h>



namespace zef {

// The lookup is the music path with its extension swapped for each of the four in turn, first
// match wins.
std::optional<std::string> FindSidecarLyrics(const std::string& music_path) {
  const size_t slash = music_path.find_last_of('/');
  const size_t dot = music_path.find_last_of('.');
  // A dot before the last slash belongs to a folder name, so the whole path is the base:
  // "dir.v1/song" gives "dir.v1/song.lrc", while "dir/song.mp3" gives "dir/song.lrc".
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? music_path
                               : music_path.substr(0, dot);
  for (const char* extension : {".lrc", ".LRC", ".snc", ".SNC"}) {
    const std::string candidate = base + extension;
    struct stat st;
    // A candidate equal to the music path is skipped, so a path that already ends in .lrc never
    // returns itself.
    if (candidate != music_path && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return candidate;
  }
  return std::nullopt;
}

}  // namespace zef
