// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/player_model.h"
#include "zef/block_key.h"
#include "zef/song_facts.h"

namespace zef {

// A ZEF block: a 64-byte header naming the player model and carrying the
// display geometry, then the line records, each time offset by the key.
//
// Plain form (MP3, WMA), zero-filled first:
//   0..15  "[" name "]" and a zero byte (a name of 14 characters or more runs
//          into the fields below and is overwritten by them)
//   16 version high   17 version low   18 key A   19 key B   20 key C
//   21..22 record count, big-endian (at most 65535)   23 0
//   24 bit rate in kbit/s, low 8 bits   25 0
//   26 display width in dots, low 8 bits   27 0   28 display lines   29..63 0
// High-bit form (OGG), every byte 0x80 first, so that no header byte is zero:
//   0..15  "[" name "]", the terminating zero replaced by 0x80
//   16 version high + 0x80   17 version low + 0x80   18..20 key A, B, C
//   21..22 record count (at most 16383), 23..24 bit rate, 25..26 display
//          width: each as two 7-bit groups with bit 7 set
//   27 0x80   28 display lines + 0x80   29 0x80   30 0x81   31..63 0x80
// Records follow in order; every empty lyric line of the variable-row format
// left 6 filler bytes (zero, or 0x80 in the high-bit form) at the end.
inline constexpr size_t kBlockHeaderSize = 64;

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
