// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// Reads one kind of time-tagged lyrics file. The result is two parallel
// arrays of ANSI code page text, one entry of each per imported line, in
// file order: the line's time text and its lyric. TakeTimes and TakeLyrics
// hand them on in the editor's forms (the time column's "mm:ss:cc", lyric
// breaks as the in-line break mark), as far as the input allows: a time that
// was not in a readable form is passed on as it stood, and the editor reads
// it as 00:00:00.
//
// The lyrics file reader (LyricsFileReader) chooses the importer for a file
// and reads the file whole before Parse sees it. Working storage grows with
// the input: no line or part is cut or refused for its length, whatever it
// is; the reader bounds the file's size instead (LyricsFileReader::
// kMaxFileBytes), which bounds every line and every count.
class LyricsImporter {
 public:
  virtual ~LyricsImporter() = default;

  // The number of lines the parse of `text` will attempt.
  virtual size_t CountLines(std::string_view text) const = 0;
  // Replaces the importer's arrays with the lines of `text`.
  virtual void Parse(std::string_view text) = 0;
  // Appends every time text, in the editor's form, to `out`.
  virtual void TakeTimes(std::vector<std::string>& out) const = 0;
  // Appends every lyric, in the editor's form, to `out`.
  virtual void TakeLyrics(std::vector<std::string>& out) const = 0;

  // The arrays as Parse left them.
  const std::vector<std::string>& Times() const { return times_; }
  const std::vector<std::string>& Lyrics() const { return lyrics_; }

 protected:
  std::vector<std::string> times_;
  std::vector<std::string> lyrics_;
};

}  // namespace zef
