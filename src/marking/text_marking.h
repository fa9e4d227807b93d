// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "marking/marking_results.h"
#include "zef/song_facts.h"

namespace zef {

class MessageSink;

// Embeds synced lyrics text: parses it for the current model and the song
// (UTF-8 records for OGG files, UCS-2 otherwise) and writes the new block,
// with the song's bit rate, by file type in place of the file's old
// lyrics, in one step
// (one write or one rename): the file holds the old block or the new one,
// never neither. Returns the writer's code, kLyricsWithoutLines when the
// text gives no line, or kBlockNotVerified when the file does not hold
// exactly the new block afterwards; the file is unchanged on every
// failure but the last. `display`, when given, receives the parsed display
// text.
//
// Through `sink`, naming the file: lyrics of the file's own (not a ZEF
// block) that the new block replaced, an ID3v2 tag upgraded to version 2.3
// and what it left out, where the parser cut the lyrics, and why a write
// failed when the code alone does not say it.
//
// While a FlushGroup is active and the write was left to it, the check and
// the messages wait for the group's commit, which settles the final code;
// kMarked is returned until then.
//
// With a `target_folder`, the music file stays untouched: a copy of it is
// made there under the same name (it must not exist yet; 11 otherwise, or
// when the folder is missing) and the new block written into the copy; a
// failed write leaves no copy behind.
int EmbedLyricsText(const std::string& path, std::string_view text, const SongFacts& song,
                    const std::string& target_folder, MessageSink& sink, std::string* display = nullptr);

// Marks a file with lyrics text made or imported by the user: the checks
// of the file's class first (CheckFileForTextMarking: a file that is no
// music of its type is "Unplayable File!", code 3), then EmbedLyricsText
// with the file's play time and bit rate.
// Returns the result code, 0 when marked. Lyrics cut at one of the
// parser's bounds are marked with a warning through `sink` saying where.
int MarkTextFile(const std::string& path, std::string_view text, const std::string& target_folder,
                 MessageSink& sink);
// The same; true when marked, and a failure is shown through `sink` with
// its message, naming the file.
bool MarkFromText(const std::string& path, std::string_view text, const std::string& target_folder,
                  MessageSink& sink);

// Removes the lyrics block of a file of any supported type (lyrics of other
// programs stay); true when one was found and removed. Why a removal
// failed goes to `sink`. A removal left to the active FlushGroup is settled
// by its commit (0 removed, 1 not).
bool DeleteLyrics(const std::string& path, MessageSink& sink);

// The file a marking writes: `path` itself, or the file of the same name in
// `target_folder`.
std::string MarkingTarget(const std::string& path, const std::string& target_folder);

}  // namespace zef
