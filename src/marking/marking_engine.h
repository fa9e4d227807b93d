// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "media/id3_tags.h"
#include "service/lyrics_client.h"
#include "service/marking_steps.h"
#include "zef/file_info.h"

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
// (MarkingMessage gives its text). The play time and bit rate of the file
// are published for the parser and the encoder.
class MarkingEngine : private MarkingSteps {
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

  // Unwraps, parses and embeds one lyrics payload (the answer after its
  // head).
  int FetchAndWrite(const std::string& path, std::string_view payload, std::string& lyrics_out,
                    const std::string& target_folder = "");

  // The lyrics text of a chosen artist and title, for display only.
  int FetchForDisplay(const std::string& artist, const std::string& title, std::string& lyrics_out);

 private:
  int FetchAndWrite(const std::string& path, std::string_view payload, FoundBy found_by,
                    const QueryValues& values) override;
  int MarkWithChosen(const std::string& artist, const std::string& title, const std::string& path) override;

  // Writes the artist and title that found the lyrics into the file's tags,
  // as the policy allows.
  void FillTags(const std::string& path, const std::string& artist, const std::string& title, FileInfo& info);

  LyricsClient& client_;
  MessageSink& sink_;
  // The state of the current MarkFromService call, for the steps the query
  // calls back.
  std::string* lyrics_out_ = nullptr;
  std::string target_folder_;
  bool use_candidates_ = true;
  FileInfo record_{};
};

}  // namespace zef
