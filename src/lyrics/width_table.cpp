// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/width_table.h"

#include <cstdio>

namespace zef {

std::shared_ptr<const WidthTable> WidthTable::Load(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return nullptr;
  return std::make_shared<const WidthTable>(std::move(bytes));
}

}  // namespace zef
