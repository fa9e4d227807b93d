// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editor/editor_row.h"
#include "lyrics/player_model.h"
#include "platform/code_page.h"
#include "zef/block_decoder.h"

namespace zef {

// The synced lyrics text of the editor's rows for `model` (its display
// parameters and its width table): for every synced row, in row order (times
// are neither sorted nor compared), the row's time as a tag
// "[mm:ss:cc]" (a time text that does not read as a time gives
// "[00:00:00]"), its lyric, and "\r\n". A lyric's in-line break marks become
// line breaks that LayOutLyric pads out into display rows, so the parser
// breaks the line where the marks stood; a lyric whose layout is refused
// (too long for its bounds) loses its breaks instead and is kept otherwise
// whole. A synced row with an empty lyric gives the tag alone; rows that are
// not synced give nothing, and no synced row gives an empty text.
//
// Break marks are found character by character: the bytes A1 E9 straddling
// two double-byte characters are not a mark.
//
// `refused`, when given, receives the number of lyrics that lost their
// breaks because their layout was refused.
std::string ExportText(const std::vector<EditorRow>& rows, const CurrentModel& model,
                       const CodePage& code_page = AnsiCodePage(), size_t* refused = nullptr);

// The rows for the lyrics of a marked file: one synced row per line-start
// record, its time written "%.2d:%.2d:%.2d" of time / 6000,
// (time / 100) mod 60 and time mod 100, its lyric the record's text without
// trailing carriage returns, line feeds and blanks, followed, for every
// continuation record after it, by the in-line break mark and that record's
// text trimmed the same way. As for the block decoder, every record that is
// not a line start is a continuation; continuations before the first
// line-start record start a row of their own, so no text is lost.
std::vector<EditorRow> RowsFromBlock(const DecodedBlock& block);

}  // namespace zef
