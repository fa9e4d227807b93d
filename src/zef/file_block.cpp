// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/file_block.h"

#include <fstream>

#include "platform/file_extension.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"
#include "zef/wma_lyrics.h"

namespace zef {

FileBlock ReadFileBlock(const std::string& path) {
  FileBlock out;
  if (HasExtension(path, "mp3")) {
    Mp3TagBlock found = ReadMp3Block(path);
    out.state = found.state;
    out.block = std::move(found.block);
    return out;
  }
  if (HasExtension(path, "ogg")) {
    out.form = BlockForm::kHighBit;
    if (!std::ifstream(path, std::ios::binary)) {
      out.state = kStateCannotOpen;
      return out;
    }
    std::vector<uint8_t> frame;
    std::optional<std::span<const uint8_t>> block;
    if (ReadLyricsBlockOgg(path, frame)) block = PseudoFrameBlock(frame);
    if (!block) {
      out.state = kStateNoBlock;
      return out;
    }
    out.block.assign(block->begin(), block->end());
    return out;
  }
  if (HasExtension(path, "wma")) {
    if (!std::ifstream(path, std::ios::binary)) {
      out.state = kStateCannotOpen;
      return out;
    }
    if (!ReadLyricsBlockWma(path, out.block) || out.block.empty()) out.state = kStateNoBlock;
    return out;
  }
  out.state = kStateTypeWithoutBlock;
  return out;
}

}  // namespace zef
