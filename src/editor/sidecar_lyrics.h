// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/message_sink.h"

namespace zef {

// The lyrics file kept beside a music file under the same base name, as
// other programs leave them: "song.lrc" (or .LRC, .snc, .SNC) for
// "song.mp3". The first of those that is a regular file; nullopt when there
// is none.
std::optional<std::string> FindSidecarLyrics(const std::string& music_path);

// The synced lyrics text of an .lrc or .snc file for the current model: the
// file imported as the editor imports it (UTF-8 with or without a byte-order
// mark converted to the ANSI code page) and its rows exported as the editor
// exports them. False, after "Failed to open file" through `sink`, when the
// file cannot be read.
bool LyricsTextOfFile(const std::string& lyrics_path, std::string& text, MessageSink& sink);

}  // namespace zef
