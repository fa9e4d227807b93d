// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace zef {

// The lyrics file kept beside a music file under the same base name, as
// other programs leave them: "song.lrc" (or .LRC, .snc, .SNC) for
// "song.mp3". The first of those that is a regular file; nullopt when there
// is none.
std::optional<std::string> FindSidecarLyrics(const std::string& music_path);

}  // namespace zef
