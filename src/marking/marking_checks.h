// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "zef/file_info.h"
#include "zef/song_facts.h"

namespace zef {

class MessageSink;

// The checks of a file's class that every marking makes before it writes,
// after CheckMarkable: by type, the protection test and the file's record
// (`info`, cleared first), and that the file is what its name says.
// - ogg: the record; 3 (kUnplayableFile) when it is no Ogg Vorbis stream;
// - mp3: CheckMp3Protection's code (104, or 11 when it cannot be opened),
//   the record, and 3 when it holds no MPEG audio frames (a zero-byte or
//   random file named .mp3);
// - others: CheckWmaProtection's code unless the current model supports WM
//   DRM, then the record; 11 when the WMA header cannot be read.
// 0 when marking may go on.
int ReadFileForMarking(const std::string& path, FileInfo& info, MessageSink& sink);

// Every check before lyrics text is embedded in a file: CheckMarkable (3,
// 2), ReadFileForMarking, and VBR (9 unless the current model supports
// it). When marking may go on (0), `song` receives the file's play time
// and bit rate for the parser and the encoder.
int CheckFileForTextMarking(const std::string& path, MessageSink& sink, SongFacts& song);

}  // namespace zef
