// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lyrics/player_model.h"
#include "platform/code_page.h"

namespace zef {

// Lays a lyric with line breaks ("\r\n") out into one line of display rows
// for a player model: each piece that ends at a break is padded with blanks
// to the end of its display row, so that the parser of synced lyrics, which
// cuts a line into rows by the model's widths, starts a new row exactly
// where each break stood. The result holds no "\r\n".
//
// With a character width table (the model's):
// - the text is taken as UCS-2; the row width is the model's display width
//   (128 when below 64 or above 480);
// - a character the table gives width 0 becomes a blank (counting the
//   blank's width in the variable-row format, no width in the fixed-row
//   format, as the parser counts it);
// - a row is full when the width sum reaches the row width; a character
//   that would take the sum past the row width starts the next row instead
//   (the parser moves it there too); in the fixed-row format a row also
//   ends at 15 characters unless the 16th fills it exactly, and a blank at
//   the start of a row takes no room (the parser skips it);
// - a "\r\n" right after a full row (a row filled by breaks included, so
//   every break of a run after the first) is dropped; any other "\r\n" is replaced
//   by blanks until the row is full, the next blank would not stay in the
//   row, or the row holds its most characters (16 in the fixed-row format,
//   the 16th only when it fills the row exactly; 200 in the variable-row
//   format); in the fixed-row format a "\r\n" at the start of a row is just
//   dropped, since the parser skips blanks there;
// - text without breaks comes back unchanged but for zero-width characters.
// Without a table, with c = display width / single-byte width characters a
// row (in the fixed-row format held to 2..16, the parser's row size):
// - a text without "\r\n" of at most c bytes comes back unchanged;
// - otherwise rows of up to c bytes are taken from each piece; a piece that
//   ends inside a row is padded with blanks to c bytes; carriage returns,
//   line feeds and blanks at the start of every row after the first are
//   dropped; a double-byte character that would not fit whole in a row
//   starts the next one (the parser moves it too).
//
// Bounds: the result holds at most kMaxLayoutChars UCS-2 characters (with a
// table) and kMaxLayoutBytes bytes (both branches). A lyric whose layout
// would be longer is refused: std::nullopt, and the caller falls back to the
// lyric without its breaks. Nothing is ever cut.
inline constexpr size_t kMaxLayoutChars = 200;
inline constexpr size_t kMaxLayoutBytes = 500;

std::optional<std::string> LayOutLyric(std::string_view text, const CurrentModel& model,
                                       const CodePage& code_page);

}  // namespace zef
