// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "media/media_info.h"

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

// What the MP3 reader takes from the file's tags and audio (the record's
// lyrics fields are zef/file_info_reader.h's): the ID3v1 texts (leading and
// trailing blanks removed, never reading into the next field), and the play
// time and bit rate of the audio, the search for its first frame starting
// after the ID3v2 tag. `info` is not cleared. False, leaving `info` as it
// is, when the file cannot be opened.
bool ReadMp3Tags(const std::string& path, MediaInfo& info, MessageSink& sink);

// Writes the record's texts: MP3 files as their ID3v1 tag, other files as
// their WMA attributes (WriteWmaTags). True when written.
bool WriteTags(const std::string& path, const MediaInfo& info, bool mp3);

// Overwrites the file's ID3v1 tag with the record's title, artist, album,
// year, comment (each cut to its field and zero-filled) and genre, or
// appends one when the file has none. True when written.
bool WriteId3v1(const std::string& path, const MediaInfo& info);

// Removes an ID3v2 tag from the front of an OGG file (which players choke
// on). True when there was one and it is gone.
bool StripId3v2FromOgg(const std::string& path);

}  // namespace zef
