// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "zef/block_key.h"
#include "zef/file_info.h"

namespace zef {

enum class BlockForm { kPlain, kHighBit };

struct DecodedRecord {
  uint8_t kind = 0;       // 8: first piece of a line, 7: continuation
  int32_t time_cs = 0;
  std::string text;       // ANSI code page
  // -1 for a continuation; for a line start the number of continuations
  // that follow it.
  int group = 0;
};

struct DecodedBlock {
  BlockForm form = BlockForm::kPlain;
  int model_index = -1;            // in the catalogue
  std::string model_name;          // at most 15 characters
  uint8_t version_hi = 0;
  uint8_t version_lo = 0;
  BlockKey key_bytes;
  uint32_t key = 0;
  int record_count = 0;            // as the header says
  int bit_rate_kbps = 0;
  int display_width = 0;
  int display_lines = 0;
  std::vector<DecodedRecord> records;
  // The last record index from which a display page can start: with s the
  // last line start, s + display_lines when s < records - display_lines,
  // else s (0 when no record starts a line).
  int bound = 0;

  bool IsFixedRow() const { return CurrentModel::IsFixedRowVersion(version_hi, version_lo); }
};

enum class DecodeStatus {
  kOk,
  kTooShort,       // shorter than the 64-byte header
  kUnknownModel,   // no catalogue model names the block
  kTruncated,      // a record, or the count, runs past the end of the block
};

// Decodes a block of either form. The model is looked up in `catalogue`
// (the first model whose name begins the header's name field, without regard
// to case); the version bytes decide the record format. Never reads past the
// block: a count or a text length that would is refused.
std::optional<DecodedBlock> DecodeBlock(std::span<const uint8_t> block, BlockForm form,
                                        const ModelCatalogue& catalogue, const CodePage& code_page,
                                        DecodeStatus* status = nullptr);

// How a block fits the catalogue: 100 when it names a model whose version is
// the block's, 7 when the version differs, 6 when it names no model. Fills
// `model_name` (at most 15 characters) when a model is found.
int BlockMarkingState(std::span<const uint8_t> block, BlockForm form, const ModelCatalogue& catalogue,
                      std::string* model_name = nullptr);

}  // namespace zef
