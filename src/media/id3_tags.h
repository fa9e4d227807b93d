// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "media/file_info.h"

namespace zef {

class MessageSink;

// What marking from the lyrics service may do with a file's ID3v1 tag (or
// WMA title and artist): the ID3v1Tag setting.
enum class Id3v1Policy {
  kModify = 1,          // " ID3v1 tag modifies."
  kKeep = 2,            // " ID3v1 tag doesn't modify." (the default)
  kWriteIfMissing = 3,  // " If ID3v1 tag does not exist , it writes."
};
// Any value outside 1..3 is the default.
Id3v1Policy Id3v1PolicyFromSetting(int value);
const char* Id3v1PolicyLabel(Id3v1Policy policy);

// The ID3v1 tag: the last 128 bytes of the file, "TAG", then title, artist
// and album (30 bytes each), year (4), comment (30) and the genre byte.
inline constexpr size_t kId3v1Size = 128;

// Fills `info` for the file at `path`: cleared first; a file with a DRM
// wrapper gets play time -999 and nothing else; MP3 files (`mp3` true) are
// read by ReadMp3Info, other files by the WMA reader (ReadWmaInfo, false
// for a file whose header cannot be read). True when the file could be read.
bool ReadTags(const std::string& path, FileInfo& info, bool mp3, MessageSink& sink);

// The MP3 reader: the lyrics block of the ID3v2 tag (marking state 2, 3, 5,
// 6, 7 or 100 with the model name and block bytes 22 and 24), the ID3v1
// texts (leading and trailing blanks removed, never reading into the next
// field), and the play time and bit rate of the audio. False when the file
// cannot be opened.
bool ReadMp3Info(const std::string& path, FileInfo& info, MessageSink& sink);

// Writes the record's texts: MP3 files as their ID3v1 tag, other files as
// their WMA attributes (WriteWmaTags). True when written.
bool WriteTags(const std::string& path, const FileInfo& info, bool mp3);

// Overwrites the file's ID3v1 tag with the record's title, artist, album,
// year, comment (each cut to its field and zero-filled) and genre, or
// appends one when the file has none. True when written.
bool WriteId3v1(const std::string& path, const FileInfo& info);

// Removes an ID3v2 tag from the front of an OGG file (which players choke
// on). True when there was one and it is gone.
bool StripId3v2FromOgg(const std::string& path);

}  // namespace zef
