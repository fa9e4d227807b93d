// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/line_record.h"
#include "zef/block_encoder.h"

namespace zef::test {

// The records' total size, the byte count the encoders take with them.
inline int32_t RecordBytes(const std::vector<LineRecord>& records) {
  int32_t bytes = 0;
  for (const LineRecord& r : records) bytes += static_cast<int32_t>(r.size());
  return bytes;
}

// A plain block of `lines` variable-row records holding `text`, `step_cs`
// apart, for `model` at version hi.lo, with a fixed key.
inline std::vector<uint8_t> PlainTestBlock(int lines, const std::string& model = "MODEL1", uint8_t hi = 1,
                                           uint8_t lo = 2, int32_t step_cs = 100,
                                           std::u16string_view text = u"line of lyrics",
                                           int32_t bit_rate_kbps = 0) {
  std::vector<LineRecord> records;
  for (int i = 0; i < lines; ++i) records.push_back(MakeVariableRecord(8, step_cs * i, text));
  BlockParams p;
  p.model_name = model;
  p.version_hi = hi;
  p.version_lo = lo;
  p.bit_rate_kbps = bit_rate_kbps;
  return EncodePlainBlock(records, RecordBytes(records), p, BlockKey{0x41, 0x9C, 0x77});
}

}  // namespace zef::test
