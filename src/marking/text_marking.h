// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "marking/marking_results.h"

namespace zef {

// Embeds synced lyrics text: parses it for the current model (UTF-8 records
// for OGG files, UCS-2 otherwise, with the published play time), removes the
// file's old lyrics and writes the new block by file type. Returns the
// writer's code, or kLyricsWithoutLines when the text gives no line; the
// file is unchanged on every failure before the write. `display`, when
// given, receives the parsed display text.
//
// With a `target_folder`, the music file stays untouched: a copy of it is
// made there under the same name (it must not exist yet; 11 otherwise, or
// when the folder is missing), its old lyrics are removed and the new block
// written into the copy; a failed write leaves no copy behind.
int EmbedLyricsText(const std::string& path, std::string_view text, const std::string& target_folder,
                    std::string* display = nullptr);

// Marks a file with lyrics text made or imported by the user; true when the
// writer reported success.
bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder);

// Removes the lyrics of a file of any supported type; true when some were
// found and removed.
bool DeleteLyrics(const std::string& path);

// The file a marking writes: `path` itself, or the file of the same name in
// `target_folder`.
std::string MarkingTarget(const std::string& path, const std::string& target_folder);

}  // namespace zef
