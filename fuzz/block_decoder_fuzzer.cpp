// SPDX-License-Identifier: GPL-3.0-or-later
// A lyrics block as stored in a file: decoded in the form the first byte
// chooses (bit 0: high-bit), its marking state taken, and the OGG
// pseudo-frame around it unpacked.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/code_page.h"
#include "zef/block_decoder.h"
#include "zef/ogg_lyrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  if (size < 1) return 0;
  const ModelCatalogue& catalogue = fuzz::FuzzCatalogue();
  const BlockForm form = (data[0] & 1) != 0 ? BlockForm::kHighBit : BlockForm::kPlain;
  std::span<const uint8_t> block(data + 1, size - 1);

  DecodeStatus status = DecodeStatus::kOk;
  auto decoded = DecodeBlock(block, form, catalogue, AnsiCodePage(), &status);
  if (decoded && decoded->records.size() > block.size()) __builtin_trap();
  std::string name;
  int state = BlockMarkingState(block, form, catalogue, &name);
  if (name.size() > 15 ||
      (state != kStateMarked && state != kStateOtherVersion && state != kStateUnknownModel))
    __builtin_trap();
  auto inner = PseudoFrameBlock(block);
  if (inner && (inner->data() < block.data() || inner->data() + inner->size() > block.data() + block.size()))
    __builtin_trap();
  return 0;
}
