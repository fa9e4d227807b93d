// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zef/block_decoder.h"
#include "zef/file_info.h"

namespace zef {

// The lyrics block stored in a music file, found by the file's type: the
// ID3v2 lyrics frame of an MP3 file and the "WM/Lyrics" attribute of a WMA
// or ASF file (plain form), the ZEF comment or trailer of an OGG file
// (high-bit form).
struct FileBlock {
  // 0 when a block was found; otherwise 2 (cannot be opened), 3 (an MP3
  // file without an ID3v2 tag), 4 (a type without blocks) or 5 (no block).
  int state = 0;
  BlockForm form = BlockForm::kPlain;
  std::vector<uint8_t> block;
  // State 3: the MP3 file has an ID3v2 header with no frames at all.
  bool empty_tag = false;
  // Lyrics the file holds that are not a ZEF block (MP3: the languages of
  // such lyrics frames).
  std::vector<std::string> other_lyrics;
};

FileBlock ReadFileBlock(const std::string& path);

// The file's block decoded for the player model catalogue and the ANSI
// code page. `state` receives ReadFileBlock's state when no block was
// found, else the block's marking state (BlockMarkingState). nullopt when
// no block was found or it does not decode (`status`, when given, says
// why).
std::optional<DecodedBlock> ReadDecodedBlock(const std::string& path, int* state,
                                             DecodeStatus* status = nullptr);

// How the file's lyrics block fits the catalogue, as the block version
// check of a file's information tells it: 100 (the block's model is known
// and has the block's version), 7 (another version), 6 (no model), 5 (no
// block), 4 (a type other than mp3, wma and ogg, by the whole extension),
// 3 (an MP3 file without an ID3v2 tag), 2 (an MP3 file that cannot be
// opened), 1 (no "." in the path). OGG files: the state ReadOggInfo gives.
int CheckBlockVersion(const std::string& path);

// Whether the file holds exactly one lyrics block and it is `block`: the
// block found is `block`, and an OGG file has not both a ZEF comment and a
// trailer. Checked after every marking.
bool HoldsOnlyBlock(const std::string& path, std::span<const uint8_t> block);

// Why a file has no block to show, as the end of a sentence that begins
// with its name: "has no ID3v2 tag", "has an empty ID3v2 tag", "has no
// lyrics", "has lyrics of its own (eng), but no ZEF block", "cannot be
// opened". Empty for state 0.
std::string MissingBlockText(const FileBlock& found);

}  // namespace zef
