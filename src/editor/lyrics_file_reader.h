// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/lyrics_importer.h"
#include "lyrics/player_model.h"
#include "platform/message_sink.h"

namespace zef {

inline constexpr std::string_view kFailedToOpenFileMessage = "Failed to open file";

// Opens a lyrics file for import and holds the importer that read it.
class LyricsFileReader {
 public:
  // Files larger than this are refused: lyrics files are a few kilobytes,
  // and every line is held whole.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // Forgets the previous importer, then chooses one by the path's extension:
  // the text after the last "." in the path, upper-cased, must be "SNC" or
  // "LRC" ("SONG.Lrc" is an .lrc file; "song.lrcx", "song.txt" and a path
  // without "." are not lyrics files). Reads the file whole and parses it.
  // False when the extension is not one of the two, the file cannot be read,
  // or it is larger than kMaxFileBytes; the reader then holds no lines. An
  // empty file is read successfully and yields no lines.
  bool Open(const std::string& path);

  // Appends the lyrics of the last file opened to `lyrics` and its times to
  // `times` (nothing when none was opened successfully).
  void Results(std::vector<std::string>& times, std::vector<std::string>& lyrics) const;

 private:
  std::unique_ptr<LyricsImporter> importer_;
};

// Opens `path` with a LyricsFileReader and appends its times and lyrics to
// the arrays. When the file cannot be opened, shows "Failed to open file"
// through `messages` and appends nothing. Returns whether the file was read.
bool ImportLyricsFile(const std::string& path, std::vector<std::string>& times,
                      std::vector<std::string>& lyrics, MessageSink& messages);

// The synced lyrics text of an .lrc or .snc file for `model`, as the
// editor exports it after an import: each imported time and lyric a synced
// row (extra times or lyrics without a partner are left out). nullopt after
// "Failed to open file" through `messages`.
std::optional<std::string> ImportedLyricsText(const std::string& path, const CurrentModel& model,
                                              MessageSink& messages);

}  // namespace zef
