// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/selection_status.h"

#include "browser/browser_texts.h"
#include "browser/text_format.h"
#include "lyrics/model_catalogue.h"

namespace zef {

std::array<std::string, 3> SelectionStatus(const MusicSummary& summary, const std::string& file_name) {
  using namespace browser_text;
  std::array<std::string, 3> parts;
  // The bit rate is divided by 1000 and truncated, so 128000 gives "128Kbps" and 127999 gives
  // "127Kbps".
  parts[0] = summary.IsVbr()
                 ? std::string(kVbrFile)
                 : std::string(kBitrate) + ": " + std::to_string(summary.bit_rate / 1000) + "Kbps";
  // When either tag field is set, both labels are shown, and an empty field shows as nothing after
  // its label.
  if (!summary.artist.empty() || !summary.title.empty()) {
    parts[1] = std::string(kSinger) + ": " + summary.artist;
    parts[2] = std::string(kSong) + ": " + summary.title;
  } else {
    parts[1] = std::string(kEmptyTag);
    // With no slash, rfind returns npos, npos + 1 wraps to 0, and the whole name is taken.
    std::string name = file_name.substr(file_name.rfind('/') + 1);
    // "song.mp3" gives "song"; a name of four characters or fewer gives empty text.
    parts[2] = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  }
  return parts;
}

std::array<std::string, 2> CountTexts(const std::vector<MusicListRow>& rows) {
  int music = 0;
  int marked = 0;
  for (const MusicListRow& r : rows) {
    if (!r.IsMusicFile()) continue;
    ++music;
    // Column 1 holds the marking; rows that are not music files count in neither total.
    if (r.columns[1] != kUnmarkedLabel) ++marked;
  }
  return {FormatMessage(browser_text::kMusicFiles, {std::to_string(music)}),
          FormatMessage(browser_text::kMarkedFiles, {std::to_string(marked)})};
}

}  // namespace zef
