// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "lyrics/player_model.h"
#include "platform/code_page.h"
#include "zef/block_decoder.h"

namespace zef {

// One lyric line of a marked file, its display pieces joined again.
struct LyricLineText {
  int32_t time_cs = 0;
  std::string text;  // ANSI code page
};

// The lyric lines of a decoded block: each line start with the texts of the
// continuations that follow it. Cutting a line into display pieces drops the
// blank a piece ended on where the display rules do (pieces measured with a
// width table, and the byte rows of the fixed-row format); such a blank is
// put back where the next piece's first character would still have fitted
// the row, which is the only way the row can have ended there. A fixed row
// that is full leaves no trace of a blank after it: there the pieces are
// joined as they are. `model` is the block's player model, with its width
// table when it has one.
std::vector<LyricLineText> LinesFromBlock(const DecodedBlock& block, const CurrentModel& model,
                                          const CodePage& code_page = AnsiCodePage());

// The lines as an .lrc file: "[ar:...]" and "[ti:...]" when given, then
// "[mm:ss.xx]text" per line; UTF-8 with CR LF line ends.
std::string FormatLrc(const std::vector<LyricLineText>& lines, const std::string& artist,
                      const std::string& title, const CodePage& code_page = AnsiCodePage());

// Writes `lrc` to the file `out_path` (made or overwritten). Refused, with
// `why` set, when `out_path` names the music file `music_path` by any name
// (the same file through a link or another spelling of its path), and when
// the file cannot be written.
bool WriteLrcFile(const std::string& out_path, std::string_view lrc, const std::string& music_path,
                  std::string* why);

// The block's model as the parser saw it: the catalogue entry it names, with
// its width table loaded.
CurrentModel ModelOfBlock(const DecodedBlock& block, const ModelCatalogue& catalogue);

}  // namespace zef
