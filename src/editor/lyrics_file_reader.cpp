// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lyrics_file_reader.h"

#include <filesystem>
#include <fstream>

#include "editor/lrc_importer.h"
#include "editor/row_export.h"
#include "editor/snc_importer.h"
#include "platform/ascii_text.h"

namespace zef {

namespace {

// The last "." decides, so "a.b.lrc" gives ".lrc"; a dot only in a folder name gives something
// like ".x/song", which matches neither extension.
std::unique_ptr<LyricsImporter> ImporterFor(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const std::string_view extension = path.substr(dot);
  if (EqualNoCase(extension, ".SNC")) return std::make_unique<SncImporter>();
  if (EqualNoCase(extension, ".LRC")) return std::make_unique<LrcImporter>();
  return nullptr;
}

}  // namespace

bool LyricsFileReader::Open(const std::string& path) {
  // Dropping the old importer first means that after any failed Open, Results appends nothing.
  importer_.reset();
  std::unique_ptr<LyricsImporter> importer = ImporterFor(path);
  if (!importer) return false;

  // Only regular files: a folder or a pipe named *.lrc is not a lyrics file.
  std::error_code error;
  // The error_code overload reports a missing path as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when the size cannot be found, which the negative check refuses along with
  // oversized files.
  if (size < 0 || static_cast<unsigned long long>(size) > kMaxFileBytes) return false;
  in.seekg(0, std::ios::beg);
  std::string text(static_cast<size_t>(size), '\0');
  if (size > 0 && !in.read(text.data(), size)) return false;

  // An empty file skips Parse, so the importer's arrays stay empty while Open still succeeds.
  if (!text.empty()) importer->Parse(text);
  importer_ = std::move(importer);
  return true;
}

void LyricsFileReader::Results(std::vector<std::string>& times, std::vector<std::string>& lyrics) const {
  if (!importer_) return;
  importer_->TakeLyrics(lyrics);
  importer_->TakeTimes(times);
}

bool ImportLyricsFile(const std::string& path, std::vector<std::string>& times,
                      std::vector<std::string>& lyrics, MessageSink& messages) {
  LyricsFileReader reader;
  if (!reader.Open(path)) {
    // The one message covers every refusal by Open: wrong extension, unreadable, or too large.
    messages.Show(kFailedToOpenFileMessage, MessageKind::Error);
    return false;
  }
  reader.Results(times, lyrics);
  return true;
}

std::optional<std::string> ImportedLyricsText(const std::string& path, const CurrentModel& model,
                                              MessageSink& messages) {
  std::vector<std::string> times;
  std::vector<std::string> lyrics;
  if (!ImportLyricsFile(path, times, lyrics, messages)) return std::nullopt;
  std::vector<EditorRow> rows;
  // Rows pair times and lyrics by index up to the shorter array: 3 times and 2 lyrics give 2 rows.
  for (size_t i = 0; i < times.size() && i < lyrics.size(); ++i) rows.push_back({times[i], lyrics[i], true});
  return ExportText(rows, model);
}

}  // namespace zef
