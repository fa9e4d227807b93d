// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "media/file_info.h"

namespace zef {

// Fills `info` for an Ogg Vorbis file: the first "title", "artist", "album",
// "comment" (each cut to 63 characters) and "date" (cut to 7) comments
// converted to the ANSI code page, the nominal bit rate, the play time, and
// the marking state of its lyrics block (the "ZEF" comment, or the trailer
// at the end of the file): 100 with the display width's low byte and the
// display lines as block bytes 1 and 2, 7, 6, 5, or 0 when the file has no
// block at all. False when the file is not an Ogg Vorbis stream.
bool ReadOggInfo(const std::string& path, FileInfo& info);

}  // namespace zef
