// SPDX-License-Identifier: GPL-3.0-or-later
// An OGG file through the information reader and the lyrics block readers
// (the ZEF comment and the trailer).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "media/ogg_info.h"
#include "zef/file_block.h"
#include "zef/file_info.h"
#include "zef/file_info_reader.h"
#include "zef/ogg_lyrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  fuzz::LoadProgramCatalogue();
  const std::string path = fuzz::WriteInput(data, size, ".ogg");
  FileInfo info{};
  ReadOggInfo(path, info);
  std::vector<uint8_t> frame;
  ReadLyricsBlockOgg(path, frame);
  if (auto trailer = ReadOggTrailer(path))
    if (trailer->size() > size) __builtin_trap();
  FileBlock block = ReadFileBlock(path);
  if (block.block.size() > size) __builtin_trap();
  return 0;
}
