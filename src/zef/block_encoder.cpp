// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/block_encoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"

namespace zef {

namespace {

void PutName(std::vector<uint8_t>& block, const std::string& name, uint8_t terminator) {
  std::string field = "[" + name + "]";
  field += static_cast<char>(terminator);
  // The copy is clipped to 16 bytes, so it never reaches the version byte. "[ABC]" plus its
  // terminator takes 6 bytes. A 14-character name loses the terminator, and a 15-character name
  // also loses "]".
  std::memcpy(block.data(), field.data(), std::min<size_t>(field.size(), kBlockNameBytes));
}

void PutGroups(uint8_t* p, int value) {
  // Only 14 bits fit: 300 becomes 0x82, 0xAC. Values above 16383 lose their high bits.
  p[0] = static_cast<uint8_t>(0x80 | ((value >> 7) & 0x7F));
  p[1] = static_cast<uint8_t>(0x80 | (value & 0x7F));
}

// Copies the records behind the header, replacing each plain time by its
// encoded groups.
void PutRecords(std::vector<uint8_t>& block, const std::vector<LineRecord>& records, bool fixed,
                bool high_bit, uint32_t key) {
  size_t at = kBlockHeaderSize;
  for (const LineRecord& r : records) {
    // A record that would run past the block stops the copying, and no later record is written.
    if (at + r.size() > block.size()) break;
    uint8_t* p = block.data() + at;
    // The record is copied whole, then its time bytes are overwritten in place.
    std::memcpy(p, r.data(), r.size());
    if (fixed) {
      // The time plus the key is written as groups at bytes 1, 4 and 3, where DecodeBlock reads it
      // back for fixed records.
      TimeGroups g = EncodeTime(FixedRecordTime(r), key);
      p[1] = g.high;
      p[4] = g.middle;
      p[3] = g.low;
    } else {
      TimeGroups g = EncodeTime(VariableRecordTime(r), key);
      p[2] = g.high;
      p[4] = g.middle;
      p[3] = g.low;
      // Byte 1 of a variable record is overwritten with 0x80 only in the high-bit form; the plain
      // form keeps the copied byte.
      if (high_bit) p[1] = 0x80;
    }
    at += r.size();
  }
}

}  // namespace

BlockKey BlockKey::Draw() {
  BlockKey k;
  // Each draw is its own statement, so the generator runs for C, then B, then A. C and B fall in
  // 56..255, A in 1..255.
  k.c = static_cast<uint8_t>(std::rand() % 200 + 56);
  k.b = static_cast<uint8_t>(std::rand() % 200 + 56);
  k.a = static_cast<uint8_t>(std::rand() % 255 + 1);
  return k;
}

BlockParams BlockParams::From(const CurrentModel& model, int bit_rate_kbps) {
  BlockParams p;
  p.model_name = model.name;
  p.version_hi = model.version_hi;
  p.version_lo = model.version_lo;
  p.bit_rate_kbps = bit_rate_kbps;
  // The model's display geometry replaces the defaults of 128 and 2.
  p.display_width = model.display_width;
  p.display_lines = model.display_lines;
  return p;
}

BlockParams BlockParams::FromCurrent(int bit_rate_kbps) { return From(CurrentModelParams(), bit_rate_kbps); }

std::vector<uint8_t> EncodePlainBlock(const std::vector<LineRecord>& records, int32_t record_bytes,
                                      const BlockParams& params, BlockKey key) {
  // The block is zero-filled, so unwritten fields and fillers read as zero. A negative
  // record_bytes leaves just the header.
  std::vector<uint8_t> block(kBlockHeaderSize + static_cast<size_t>(std::max(record_bytes, 0)), 0);
  // Two big-endian bytes hold at most 65535, so more records are counted as 65535.
  const unsigned count = static_cast<unsigned>(std::min<size_t>(records.size(), 65535));
  PutName(block, params.model_name, 0);
  // These thirteen bytes land at offsets 16..28 in header order. The zeros fill the bytes at 23,
  // 25 and 27. Each cast keeps only the low 8 bits, so a bit rate of 320 is stored as 64.
  const uint8_t fields[13] = {params.version_hi,
                              params.version_lo,
                              key.a,
                              key.b,
                              key.c,
                              static_cast<uint8_t>(count >> 8),
                              static_cast<uint8_t>(count),
                              0,
                              static_cast<uint8_t>(params.bit_rate_kbps),
                              0,
                              static_cast<uint8_t>(params.display_width),
                              0,
                              static_cast<uint8_t>(params.display_lines)};
  std::memcpy(block.data() + kBlockVersionHi, fields, sizeof fields);
  PutRecords(block, records, params.IsFixedRow(), false, key.Value());
  return block;
}

std::vector<uint8_t> EncodeHighBitBlock(const std::vector<LineRecord>& records, int32_t record_bytes,
                                        const BlockParams& params, BlockKey key) {
  // The block is filled with 0x80 so that no header byte or filler byte is zero.
  std::vector<uint8_t> block(kBlockHeaderSize + static_cast<size_t>(std::max(record_bytes, 0)), 0x80);
  // 16383 is the largest value two 7-bit groups can hold.
  const int count = static_cast<int>(std::min<size_t>(records.size(), 16383));
  PutName(block, params.model_name, 0x80);
  uint8_t* h = block.data();
  // Adding 0x80 wraps modulo 256, and DecodeBlock subtracts it back.
  h[kBlockVersionHi] = static_cast<uint8_t>(params.version_hi + 0x80);
  h[kBlockVersionLo] = static_cast<uint8_t>(params.version_lo + 0x80);
  h[kBlockKey] = key.a;
  h[kBlockKey + 1] = key.b;
  h[kBlockKey + 2] = key.c;
  PutGroups(h + kBlockRecordCount, count);
  PutGroups(h + kBlockBitRate, params.bit_rate_kbps);
  PutGroups(h + kBlockDisplayWidth, params.display_width);
  h[kBlockDisplayLines] = static_cast<uint8_t>(params.display_lines + 0x80);
  // The 0x81 at offset 30 marks the high-bit form.
  h[kBlockHighBitMark] = 0x81;
  PutRecords(block, records, params.IsFixedRow(), true, key.Value());
  return block;
}

int32_t EncodeBlockPlain(std::vector<LineRecord>& records, int32_t record_bytes, int count, int bit_rate_kbps,
                         std::vector<uint8_t>& block) {
  // A negative count, or one not below the record total, keeps every record. The block length
  // still comes from record_bytes.
  if (count >= 0 && static_cast<size_t>(count) < records.size()) records.resize(static_cast<size_t>(count));
  block = EncodePlainBlock(records, record_bytes, BlockParams::FromCurrent(bit_rate_kbps), BlockKey::Draw());
  // The records are consumed, leaving the caller's vector empty.
  records.clear();
  return static_cast<int32_t>(block.size());
}

int32_t EncodeBlockHighBit(std::vector<LineRecord>& records, int32_t record_bytes, int count,
                           int bit_rate_kbps, std::vector<uint8_t>& block) {
  if (count >= 0 && static_cast<size_t>(count) < records.size()) records.resize(static_cast<size_t>(count));
  block =
      EncodeHighBitBlock(records, record_bytes, BlockParams::FromCurrent(bit_rate_kbps), BlockKey::Draw());
  records.clear();
  return static_cast<int32_t>(block.size());
}

bool EncodeLyricsToBlock(std::string_view text, const SongFacts& song, uint8_t* buffer, size_t capacity,
                         int32_t& block_size) {
  // The size is reset first so that every failure reports zero.
  block_size = 0;
  if (text.empty()) return false;
  std::vector<LineRecord> records;
  int count = 0;
  // The parser returns the total record bytes and sets count to the number of records.
  int32_t bytes = ParseSyncedLyrics(text, nullptr, 0, count, records, false, song.play_time_cs);
  if (count == 0) return false;
  std::vector<uint8_t> block;
  int32_t size = EncodeBlockPlain(records, bytes, count, song.bit_rate_kbps, block);
  // The size is checked before copying, so the buffer is never written past capacity and is left
  // untouched on failure.
  if (static_cast<size_t>(size) > capacity) return false;
  std::memcpy(buffer, block.data(), block.size());
  block_size = size;
  return true;
}

}  // namespace zef
