// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/panel_preview.h"

#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"

namespace zef {

bool LyricsCheckPreview::LoadFromFile(const std::string& path) {
  // A block shorter than its header and first record holds no lyrics.
  constexpr size_t kShortestBlock = 71;
  FileBlock found = ReadFileBlock(path);
  if (found.state != 0 || found.block.size() < kShortestBlock) return false;
  return DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage()).has_value();
}

}  // namespace zef
