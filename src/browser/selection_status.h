// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "browser/music_list_row.h"
#include "browser/music_summary.h"

namespace zef {

// The three parts of the status bar for a selected music file: the bit rate
// ("Bitrate: 128Kbps", or "VBR File"), then the singer and the song ("Singer:
// ...", "Song: ..."), or "Empty Tag!" and the file's name without its last
// four characters when the file has neither.
std::array<std::string, 3> SelectionStatus(const MusicSummary& summary, const std::string& file_name);

// "%d Music files" and "%d Marked files" over the rows of a listing (a
// music file counts as marked when its "Marking" column is not "NO").
std::array<std::string, 2> CountTexts(const std::vector<MusicListRow>& rows);

}  // namespace zef
