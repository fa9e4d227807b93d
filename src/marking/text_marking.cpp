// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/text_marking.h"

#include <unistd.h>

#include <vector>

#include "lyrics/synced_lyrics_parser.h"
#include "platform/file_extension.h"
#include "platform/music_file_io.h"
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

int EmbedLyricsText(const std::string& path, std::string_view text, const std::string& target_folder,
                    std::string* display) {
  const bool ogg = HasExtension(path, "ogg");
  std::vector<LineRecord> records;
  int count = 0;
  std::vector<char> shown(display != nullptr ? 65535 : 0);
  int32_t bytes = ParseSyncedLyrics(text, shown.data(), shown.size(), count, records, ogg);
  if (display != nullptr) *display = shown.data();
  if (count == 0) return kLyricsWithoutLines;

  std::string file = path;
  if (!target_folder.empty()) {
    file = MarkingTarget(path, target_folder);
    if (MusicFileIo::WriteCopy(path, file, {}, 0) != MusicFileIo::Status::kOk) return kWriteCannotOpen;
  }
  DeleteLyrics(file);
  int code = ogg ? WriteLyricsOgg(file, records, bytes, count, "") : WriteLyricsMp3Wma(file, records, bytes, count, "");
  if (code != kWriteOk && file != path) ::unlink(file.c_str());
  return code;
}

bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder) {
  return EmbedLyricsText(path, text, target_folder) == kWriteOk;
}

bool DeleteLyrics(const std::string& path) { return RemoveLyrics(path); }

}  // namespace zef
