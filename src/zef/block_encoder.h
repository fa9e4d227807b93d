// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/player_model.h"
#include "zef/block_key.h"
#include "zef/block_layout.h"
#include "zef/song_facts.h"

namespace zef {

// What the header says about the model and the song.
struct BlockParams {
  std::string model_name;
  uint8_t version_hi = 0;
  uint8_t version_lo = 0;
  int bit_rate_kbps = 0;
  int display_width = 128;
  int display_lines = 2;

  bool IsFixedRow() const { return CurrentModel::IsFixedRowVersion(version_hi, version_lo); }
  // The current model's parameters and `bit_rate_kbps`.
  static BlockParams FromCurrent(int bit_rate_kbps);
  static BlockParams From(const CurrentModel& model, int bit_rate_kbps);
};

// Both take the parser's records and its total record size (fillers
// included); the block is 64 + record_bytes bytes.
std::vector<uint8_t> EncodePlainBlock(const std::vector<LineRecord>& records, int32_t record_bytes,
                                      const BlockParams& params, BlockKey key);
std::vector<uint8_t> EncodeHighBitBlock(const std::vector<LineRecord>& records, int32_t record_bytes,
                                        const BlockParams& params, BlockKey key);

// The same for the current model, the song's bit rate and a key drawn from
// the C library generator. The first `count` records are encoded; the
// records are consumed. Return the block size.
int32_t EncodeBlockPlain(std::vector<LineRecord>& records, int32_t record_bytes, int count, int bit_rate_kbps,
                         std::vector<uint8_t>& block);
int32_t EncodeBlockHighBit(std::vector<LineRecord>& records, int32_t record_bytes, int count,
                           int bit_rate_kbps, std::vector<uint8_t>& block);

// Parses `text` for the current model and the song (UCS-2 records) and
// encodes the plain form into `buffer`. False when the text is empty, gives
// no record, or the block does not fit `capacity`.
bool EncodeLyricsToBlock(std::string_view text, const SongFacts& song, uint8_t* buffer, size_t capacity,
                         int32_t& block_size);

}  // namespace zef
