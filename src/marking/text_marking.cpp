// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/text_marking.h"

#include <vector>

#include "lyrics/synced_lyrics_parser.h"
#include "platform/file_extension.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {

std::string MarkingTarget(const std::string& path, const std::string& target_folder) {
  if (target_folder.empty()) return path;
  std::string folder = target_folder;
  if (folder.back() != '/') folder += '/';
  size_t slash = path.find_last_of('/');
  return folder + (slash == std::string::npos ? path : path.substr(slash + 1));
}

int MarkWithText(const std::string& path, std::string_view text, const std::string& target_folder) {
  const bool ogg = HasExtension(path, "ogg");
  std::vector<LineRecord> records;
  int count = 0;
  int32_t bytes = ParseSyncedLyrics(text, nullptr, 0, count, records, ogg);
  if (count == 0) return kNoLyricLines;
  DeleteLyrics(path);
  const std::string copy = target_folder.empty() ? "" : MarkingTarget(path, target_folder);
  if (ogg) return WriteLyricsOgg(path, records, bytes, count, copy);
  return WriteLyricsMp3Wma(path, records, bytes, count, copy);
}

bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder) {
  return MarkWithText(path, text, target_folder) == kWriteOk;
}

bool DeleteLyrics(const std::string& path) { return RemoveLyrics(path); }

}  // namespace zef
