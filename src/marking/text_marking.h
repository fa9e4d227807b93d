// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// Embeds synced lyrics text made or imported by the user: parses it for the
// current model (UTF-8 records for OGG files, UCS-2 otherwise, with the
// published play time), removes the file's old lyrics and writes the new
// block by file type. `target_folder`, when not empty, names the folder of a
// new copy to write instead of the file itself. Returns the writer's code, or
// kNoLyricLines when the text gives no line; the file is unchanged on every
// failure before the write.
inline constexpr int kNoLyricLines = -5;
int MarkWithText(const std::string& path, std::string_view text, const std::string& target_folder);
// The same as a yes/no answer.
bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder);

// Removes the lyrics of a file of any supported type; true when some were
// found and removed.
bool DeleteLyrics(const std::string& path);

// The path a marking writes to: `path` itself, or the file of the same name
// in `target_folder`.
std::string MarkingTarget(const std::string& path, const std::string& target_folder);

}  // namespace zef
