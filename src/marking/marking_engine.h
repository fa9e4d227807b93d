// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "media/id3_tags.h"
#include "service/lyrics_client.h"
#include "service/marking_steps.h"
#include "zef/file_info.h"
#include "zef/song_facts.h"

namespace zef {

class MessageSink;

// The marking option: what marking from the lyrics service may do with the
// file's ID3v1 tag or WMA title and artist. Process-wide.
Id3v1Policy MarkingPolicy();
// Stores the policy; values outside 1..3 become 2. Returns 0.
int SetMarkingOptions(int id3_policy);

// Marks music files with lyrics from the lyrics service, one file per call:
// the checks of the file's class, its tags and audio facts, the query, the
// unwrapping and parsing, the removal of old lyrics, the write, and the tag
// fill-in under the marking policy. Every operation returns a result code
// (MarkingMessage gives its text). The file's play time and bit rate go to
// the parser and the encoder of the same call; the engine keeps nothing of
// a call once it returns.
class MarkingEngine {
 public:
  MarkingEngine(LyricsClient& client, MessageSink& sink) : client_(client), sink_(sink) {}

  // Lyrics found automatically from the file's tags and name. With
  // `use_candidates`, answers that list candidates mark the file with the
  // best one; otherwise they give 7. `lyrics_out` receives the parsed text.
  int MarkFromService(const std::string& path, std::string& lyrics_out, bool use_candidates = true,
                      const std::string& target_folder = "");

  // Lyrics of a chosen artist and title.
  int MarkWithChosen(const std::string& artist, const std::string& title, std::string& lyrics_out,
                     const std::string& path, const std::string& target_folder = "");

  // The lyrics of a chosen artist and title, for display only: 13 for an
  // empty artist or title, 12 when the service has none, the unwrapping's
  // code, -5 when they hold no line; nothing is written. `lyrics_out`
  // receives the parsed display text; `synced_text`, when given, the synced
  // lyrics text as the service sent it.
  int FetchForDisplay(const std::string& artist, const std::string& title, std::string& lyrics_out,
                      std::string* synced_text = nullptr);

 private:
  // The steps the automatic query calls back during one MarkFromService
  // call, with what that call knows of the file.
  class ServiceMarking;

  // Unwraps, parses and embeds one lyrics payload (the answer after its
  // head) for the song.
  int FetchAndWrite(const std::string& path, std::string_view payload, const SongFacts& song,
                    std::string& lyrics_out, const std::string& target_folder);

  // Writes the artist and title that found the lyrics into the file's tags,
  // as the policy allows.
  void FillTags(const std::string& path, const std::string& artist, const std::string& title, FileInfo& info);

  LyricsClient& client_;
  MessageSink& sink_;
};

}  // namespace zef
