// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/width_table.h"

#include <fstream>
#include <iterator>

namespace zef {

std::shared_ptr<const WidthTable> WidthTable::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return std::make_shared<const WidthTable>(std::move(bytes));
}

}  // namespace zef
