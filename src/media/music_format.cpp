// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/music_format.h"

#include "platform/ascii_text.h"

namespace zef {

MusicFormat MusicFormatOf(std::string_view path, ExtensionMatch match) {
  const size_t dot = path.rfind('.');
  // A name with no dot at all is reported apart from an unknown extension.
  if (dot == std::string_view::npos) return MusicFormat::kNoExtension;
  const std::string_view ext = path.substr(dot + 1);
  static constexpr struct {
    std::string_view name;
    MusicFormat format;
  } kNames[] = {{"mp3", MusicFormat::kMp3},
                {"wma", MusicFormat::kWma},
                {"ogg", MusicFormat::kOgg},
                {"asf", MusicFormat::kAsf}};
  for (const auto& n : kNames) {
    // With kFirstThree only three characters are compared, so "mp3x" still names MP3. The first
    // table entry that matches wins.
    const bool same =
        match == ExtensionMatch::kWhole ? EqualNoCase(ext, n.name) : PrefixEqualNoCase(ext, n.name, 3);
    if (same) return n.format;
  }
  return MusicFormat::kOther;
}

}  // namespace zef
