// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zef {

// What the automatic lyrics query needs from a music file: the artist and
// title tags (ANSI text) and the play time in hundredths of a second (0 when
// unknown).
struct FileTags {
  std::string artist;
  std::string title;
  int32_t play_time_cs = 0;
};

// The six values of the automatic query, before escaping.
struct QueryValues {
  std::string name;     // CleanArtist of the artist tag, cut to 30 bytes
  std::string title;    // CleanTitle of the title tag, cut to 30 bytes
  std::string t_name;   // name without blanks
  std::string t_title;  // title without blanks
  std::string f_name;   // artist from the file name
  std::string f_title;  // title from the file name
};

// How the service found the lyrics of a "1" or "4" answer.
enum class FoundBy { TagValues, FileNameValues };

// The seam between the automatic query and the marking engine: the query
// decides what the service answered, the engine does the marking. The
// engine implements these two steps; each returns a result code that the
// query passes on unchanged.
class MarkingSteps {
 public:
  virtual ~MarkingSteps() = default;

  // Answer "1" or "4": `payload` is the answer from its fourth character on
  // (possibly empty). Unwrap, parse and embed it in the file at `path`;
  // `values` are the query values (the file-name values are the ones to
  // write back into tags when `found_by` is FileNameValues).
  virtual int FetchAndWrite(const std::string& path, std::string_view payload, FoundBy found_by,
                            const QueryValues& values) = 0;

  // Answers "2" and "3": mark the file with the lyrics of the chosen
  // candidate's artist and title (FetchLyricsFor).
  virtual int MarkWithChosen(const std::string& artist, const std::string& title,
                             const std::string& path) = 0;
};

}  // namespace zef
