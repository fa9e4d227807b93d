// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

class MessageSink;

// The largest move of a sync: 99.89 seconds.
inline constexpr int32_t kMaxSyncShiftCs = 9989;

// Moves the lyrics of a marked music file by `delta_cs` hundredths of a
// second (negative: earlier) and marks the file again with them: every line
// keeps its pieces, cut where they were cut before. Lines moved before the
// start, or past the last time a tag can hold (99:59:99), are dropped.
//
// Fails, saying why through `sink`, when the file's block was made for
// another model than the current one ("Wrong Line Type"), when the file is
// not marked or is VBR ("Cannot find the Lyrics.\r\nPlease try the Lyrics
// Marking"), and with "Failed to sync move" when the move is larger than
// kMaxSyncShiftCs, the block holds no record or the file cannot be
// written (the file is then unchanged). Returns true when the file holds
// the moved lyrics.
bool ShiftLyricsSync(const std::string& path, int32_t delta_cs, MessageSink& sink);

}  // namespace zef
