// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "media/media_info.h"

namespace zef {

// Fills `info` (cleared first) for an Ogg Vorbis file: the first "title",
// "artist", "album", "comment" (each cut to 63 characters) and "date" (cut
// to 7) comments converted to the ANSI code page, the nominal bit rate and
// the play time. `zef_comment`, when given, receives the value of the first
// "ZEF" comment (up to its first zero byte), or nothing. False when the
// file is not an Ogg Vorbis stream.
bool ReadOggTags(const std::string& path, MediaInfo& info, std::optional<std::string>* zef_comment = nullptr);

}  // namespace zef
