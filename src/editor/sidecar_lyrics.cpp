// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sidecar_lyrics.h"

#include <sys/stat.h>

#include <vector>

#include "editor/editor_row.h"
#include "editor/lyrics_file_reader.h"
#include "editor/row_export.h"
#include "lyrics/model_catalogue.h"

namespace zef {

std::optional<std::string> FindSidecarLyrics(const std::string& music_path) {
  const size_t slash = music_path.find_last_of('/');
  const size_t dot = music_path.find_last_of('.');
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                               ? music_path
                               : music_path.substr(0, dot);
  for (const char* extension : {".lrc", ".LRC", ".snc", ".SNC"}) {
    const std::string candidate = base + extension;
    struct stat st;
    if (candidate != music_path && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return candidate;
  }
  return std::nullopt;
}

bool LyricsTextOfFile(const std::string& lyrics_path, std::string& text, MessageSink& sink) {
  std::vector<std::string> times, lines;
  if (!ImportLyricsFile(lyrics_path, times, lines, sink)) return false;
  std::vector<EditorRow> rows;
  for (size_t i = 0; i < times.size() && i < lines.size(); ++i) rows.push_back({times[i], lines[i], true});
  text = ExportText(rows, CurrentModelParams());
  return true;
}

}  // namespace zef
