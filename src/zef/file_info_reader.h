// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "zef/file_info.h"

namespace zef {

class MessageSink;

// The readers of the file information record: the tag readers of the
// media folder, and the marking state of the file's lyrics block against
// the player model catalogue, with the model's name and two block bytes
// when the block has the model's version.

// Fills `info` for the file at `path`: cleared first; a file with a DRM
// wrapper gets play time -999 and nothing else; MP3 files (`mp3` true) are
// read by ReadMp3Info, other files by ReadWmaInfo (false for a file whose
// header cannot be read). True when the file could be read.
bool ReadTags(const std::string& path, FileInfo& info, bool mp3, MessageSink& sink);

// The MP3 reader: the lyrics block of the ID3v2 tag (marking state 2, 3, 5,
// 6, 7 or 100 with the model name and block bytes 22 and 24), then the
// ID3v1 texts, the play time and the bit rate (ReadMp3Tags). False, with
// marking state 2, when the file cannot be opened.
bool ReadMp3Info(const std::string& path, FileInfo& info, MessageSink& sink);

// The WMA reader (the record is expected to be cleared): the attributes
// (ReadWmaTags), and the marking state from "WM/Lyrics": 3 when it is
// missing, 8 when it is too short to hold a block (69 bytes or less),
// otherwise that of the block with block bytes 22 and 24. False when the
// header cannot be read.
bool ReadWmaInfo(const std::string& path, FileInfo& info);

// The OGG reader: the comments, bit rate and play time (ReadOggTags), and
// the marking state of the lyrics block in the "ZEF" comment, or in the
// trailer at the end of the file: 100 with the display width's low byte
// and the display lines as block bytes 1 and 2, 7, 6, 5, or 0 when the file
// has no block at all. False when the file is not an Ogg Vorbis stream.
bool ReadOggInfo(const std::string& path, FileInfo& info);

// Clears `info` and fills it with the reader of the file's format: OGG
// files with ReadOggInfo, all others with ReadTags (told whether the file
// is MP3).
void ReadFileInfo(const std::string& path, FileInfo& info, MessageSink& sink);

}  // namespace zef
