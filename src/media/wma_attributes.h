// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "media/media_info.h"
#include "media/wma_editor.h"
#include "media/wma_value.h"

namespace zef {

// The WMA attribute table: index, attribute, and how it meets the file
// information record.
//   0 "Title"          title (cut to 63 bytes)           written as text
//   1 "Author"         artist (63)                       written as text
//   2 "Duration"       play time = value / 100000 (cs)   never written
//   3 "Bitrate"        bit rate                          never written
//   4 "WM/AlbumTitle"  album (63)                        written as text
//   5 "WM/GenreID"     genre: the number after the first character, "(13)" -> 13
//                                                        written as "(%d)"
//   6 "WM/Year"        year (7)                          written as text
//   7 "Description"    comment (63)                      written as text
//   8 "Seekable"       seekable                          never written
//   9 "WM/Lyrics"      the lyrics block (zef/)           written as binary
// Texts are cut where no double-byte character of the ANSI code page is
// split.
inline constexpr int kWmaTitle = 0;
inline constexpr int kWmaAuthor = 1;
inline constexpr int kWmaDuration = 2;
inline constexpr int kWmaBitrate = 3;
inline constexpr int kWmaAlbumTitle = 4;
inline constexpr int kWmaGenreId = 5;
inline constexpr int kWmaYear = 6;
inline constexpr int kWmaDescription = 7;
inline constexpr int kWmaSeekable = 8;
inline constexpr int kWmaLyrics = 9;
inline constexpr int kWmaAttributeCount = 10;

// The attribute name of table entry `index`; nullptr outside the table.
const char* WmaAttributeName(int index);
// False for Duration, Bitrate, Seekable and indexes outside the table.
bool IsWritableWmaAttribute(int index);

// 100-nanosecond units to centiseconds (value / 100000), kept within the
// record's 32-bit field.
int32_t PlayTimeFromDuration(uint64_t duration);
// The genre number of a "WM/GenreID" text: the decimal digits after its
// first character (the opening parenthesis), or from the start when the
// text begins with a digit. Nothing when there are no such digits or the
// number is above 255 (the record's genre then stays 255, none).
std::optional<int> GenreFromGenreId(std::u16string_view text);

// Opens `editor` on the file: its protection code (0, 2, 7, 11, 103, see
// WmaEditor::Open). The editor stays open unless the code is 11 or 7.
int OpenWmaEditor(const std::string& path, WmaEditor& editor);

// Whether a file whose editor reported `code` may be read or written: code
// 0, or any other code of an open editor when the current model supports
// WM DRM.
bool WmaEditorUsable(const WmaEditor& editor, int code);

// Reads table entry `index` from an open editor into `info` ("WM/Lyrics",
// which the record does not hold, is only looked up). A missing attribute
// leaves the record as it is. False when the index is outside the table or
// the attribute is missing.
bool ReadWmaAttribute(const WmaEditor& editor, MediaInfo& info, int index);
// Opens the file, reads the raw value of table entry `index` and closes it.
// False when the editor cannot be opened, the file is protected (or has no
// protection attribute) and the current model does not support WM DRM, or
// the attribute is missing.
bool ReadWmaAttribute(const std::string& path, int index, WmaValue& value);

// The value the record gives table entry `index`: texts converted from the
// ANSI code page, the genre as "(%d)". Nothing for Duration, Bitrate,
// Seekable and WM/Lyrics, which the record does not write.
std::optional<WmaValue> WmaValueFromRecord(const MediaInfo& info, int index);

// Sets table entry `index` from the record on an open editor and flushes.
// True when both succeed. The editor stays with the caller.
bool WriteWmaAttribute(WmaEditor& editor, const MediaInfo& info, int index);
// Opens the file's editor, sets table entry `index` to the record's value
// (or to `value`), flushes and closes. A file whose editor reports a
// non-zero code is written only when the current model supports WM DRM.
// With a non-empty `copy_path` that differs from `path`, the result goes to
// that new file and the music file stays as it is. True when written.
bool WriteWmaAttribute(const std::string& path, const MediaInfo& info, int index);
bool WriteWmaAttribute(const std::string& path, int index, const WmaValue& value,
                       const std::string& copy_path = {});

// Fills `info` from a WMA file (the record is expected to be cleared): a
// file whose editor cannot be opened gets play time -998 (broken) and
// nothing else (false); otherwise every table entry is read, and a
// protected file then gets play time -999. `lyrics`, when given, receives
// the "WM/Lyrics" value, or nothing when the file has none. True when the
// header could be read.
bool ReadWmaTags(const std::string& path, MediaInfo& info, std::optional<WmaValue>* lyrics = nullptr);

// Writes the record's title, author, album, genre, year and description in
// that order, stopping at the first that cannot be set, and saves what was
// set in one flush. Nothing is written when the editor reports a non-zero
// code and the current model does not support WM DRM. True when all six
// were written.
bool WriteWmaTags(const std::string& path, const MediaInfo& info);

}  // namespace zef
