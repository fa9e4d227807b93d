// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/block_decoder.h"

#include "zef/block_encoder.h"
#include "zef/block_layout.h"

namespace zef {

namespace {

// Two 7-bit groups, high first, with bit 7 of each dropped: 0x82, 0xAC gives 2 * 128 + 44 = 300.
int Groups(const uint8_t* p) { return ((p[0] & 0x7F) << 7) | (p[1] & 0x7F); }

// The name field as the C string that follows the opening bracket.
std::string_view NameText(std::span<const uint8_t> block) {
  const char* p = reinterpret_cast<const char*>(block.data()) + 1;
  size_t n = 0;
  while (1 + n < block.size() && p[n] != '\0') ++n;
  return {p, n};
}

int FindModel(std::span<const uint8_t> block, const ModelCatalogue& catalogue, std::string* name) {
  std::array<char, 16> found{};
  int index = catalogue.FindModelForBlock(NameText(block), &found);
  // The name is filled only when a model is found; otherwise the caller's string is left alone.
  if (index >= 0 && name != nullptr) *name = found.data();
  return index;
}

}  // namespace

int BlockMarkingState(std::span<const uint8_t> block, BlockForm form, const ModelCatalogue& catalogue,
                      std::string* model_name) {
  // Both version bytes must be present before they are read.
  if (block.size() <= kBlockVersionLo) return kStateUnknownModel;
  int index = FindModel(block, catalogue, model_name);
  if (index < 0) return kStateUnknownModel;
  // The high-bit form stores each version byte plus 0x80. Subtracting it in uint8_t arithmetic
  // wraps modulo 256 and recovers the plain value.
  const uint8_t bias = form == BlockForm::kHighBit ? 0x80 : 0;
  const PlayerModel& m = *catalogue.At(index);
  const bool same = static_cast<uint8_t>(block[kBlockVersionHi] - bias) == m.version_hi &&
                    static_cast<uint8_t>(block[kBlockVersionLo] - bias) == m.version_lo;
  return same ? kStateMarked : kStateOtherVersion;
}

std::optional<DecodedBlock> DecodeBlock(std::span<const uint8_t> block, BlockForm form,
                                        const ModelCatalogue& catalogue, const CodePage& code_page,
                                        DecodeStatus* status) {
  auto fail = [&](DecodeStatus s) {
    if (status != nullptr) *status = s;
    return std::nullopt;
  };
  // A full header is required before any fixed offset, up to the display-lines byte at 28, is
  // read.
  if (block.size() < kBlockHeaderSize) return fail(DecodeStatus::kTooShort);

  DecodedBlock out;
  out.form = form;
  out.model_index = FindModel(block, catalogue, &out.model_name);
  if (out.model_index < 0) return fail(DecodeStatus::kUnknownModel);

  const uint8_t* h = block.data();
  const bool high = form == BlockForm::kHighBit;
  const uint8_t bias = high ? 0x80 : 0;
  out.version_hi = static_cast<uint8_t>(h[kBlockVersionHi] - bias);
  out.version_lo = static_cast<uint8_t>(h[kBlockVersionLo] - bias);
  out.key_bytes = {h[kBlockKey], h[kBlockKey + 1], h[kBlockKey + 2]};
  out.key = out.key_bytes.Value();
  if (high) {
    out.record_count = Groups(h + kBlockRecordCount);
    out.bit_rate_kbps = Groups(h + kBlockBitRate);
    out.display_width = Groups(h + kBlockDisplayWidth);
  } else {
    // In the plain form the count is big-endian, while bit rate and width take only the second
    // byte, their low 8 bits.
    out.record_count = (h[kBlockRecordCount] << 8) | h[kBlockRecordCount + 1];
    out.bit_rate_kbps = h[kBlockBitRate + 1];
    out.display_width = h[kBlockDisplayWidth + 1];
  }
  out.display_lines = static_cast<uint8_t>(h[kBlockDisplayLines] - bias);

  // The header's version bytes, not the form, choose between fixed-row and variable-row records.
  const bool fixed = out.IsFixedRow();
  size_t at = kBlockHeaderSize;
  // The reserve trusts the header's count, but every record is still checked against the block
  // end.
  out.records.reserve(static_cast<size_t>(out.record_count));
  for (int i = 0; i < out.record_count; ++i) {
    const size_t head = fixed ? kFixedRecordSize : kVariableRecordHeader;
    // at never exceeds the block size, because each step was checked, so this subtraction cannot
    // wrap.
    if (block.size() - at < head) return fail(DecodeStatus::kTruncated);
    const uint8_t* r = block.data() + at;
    DecodedRecord rec;
    rec.kind = r[0];
    // Any kind other than a line start is treated as a continuation.
    rec.group = rec.kind == kLineStart ? 0 : -1;
    size_t size = head;
    // Byte 5 holds the text length in bytes.
    size_t length = r[5];
    if (fixed) {
      // Fixed records keep their time groups at bytes 1, 4 and 3 (high, middle, low); variable
      // ones use 2, 4 and 3. This matches PutRecords.
      rec.time_cs = DecodeTime(r[1], r[4], r[3], out.key);
      if (high) {
        // UTF-8 records carry their length; there are no character slots.
        length = std::min(length, kFixedUtf8Room);
        rec.text = code_page.FromUtf8(std::string_view(reinterpret_cast<const char*>(r + 6), length));
      } else {
        rec.text = code_page.FromUcs2(FixedRecordUnits(std::span<const uint8_t>(r, kFixedRecordSize)));
      }
    } else {
      rec.time_cs = DecodeTime(r[2], r[4], r[3], out.key);
      // The text must fit in what remains after the record head before it is read.
      if (block.size() - at - head < length) return fail(DecodeStatus::kTruncated);
      rec.text = high ? code_page.FromUtf8(std::string_view(reinterpret_cast<const char*>(r + 6), length))
                      : code_page.FromUcs2(Ucs2Units(std::span<const uint8_t>(r + 6, length)));
      // Only variable records grow by their text; fixed records always advance by
      // kFixedRecordSize.
      size += length;
    }
    out.records.push_back(std::move(rec));
    at += size;
  }

  // Each continuation adds one to the most recent line start, so kinds 8, 7, 7, 8 give groups 2,
  // -1, -1, 0. Continuations before any line start are not counted.
  int last_start = -1;
  for (size_t i = 0; i < out.records.size(); ++i) {
    if (out.records[i].group == -1) {
      if (last_start >= 0) ++out.records[static_cast<size_t>(last_start)].group;
    } else {
      last_start = static_cast<int>(i);
    }
  }
  const int n = static_cast<int>(out.records.size());
  const int lines = out.display_lines;
  // With 10 records and 2 display lines, a last start of 6 gives bound 8. A last start of 9 is not
  // below 8, so the bound stays 9.
  if (last_start >= 0) out.bound = last_start < n - lines ? last_start + lines : last_start;

  if (status != nullptr) *status = DecodeStatus::kOk;
  return out;
}

}  // namespace zef
