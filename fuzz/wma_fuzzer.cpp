// SPDX-License-Identifier: GPL-3.0-or-later
// A WMA (ASF) file: the header parse in memory, then the file through the
// metadata editor, the information reader and the lyrics block reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "media/asf_header.h"
#include "media/wma_attributes.h"
#include "media/wma_editor.h"
#include "zef/file_block.h"
#include "zef/file_info.h"
#include "zef/file_info_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  fuzz::LoadProgramCatalogue();
  std::span<const uint8_t> bytes(data, size);
  AsfHeader::HeaderSize(bytes);
  AsfHeader::Parse(bytes);

  const std::string path = fuzz::WriteInput(data, size, ".wma");
  {
    WmaEditor editor;
    if (editor.Open(path) == WmaEditor::kOpenOk) {
      editor.Attribute("Title");
      editor.Attribute("WM/Lyrics");
      editor.Attribute("Duration");
    }
  }
  FileInfo info{};
  ReadWmaInfo(path, info);
  FileBlock block = ReadFileBlock(path);
  if (block.block.size() > size) __builtin_trap();
  return 0;
}
