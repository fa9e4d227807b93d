// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace zef::test {

// The path of a fixture by its place under tests/data ("mp3/id3v2.mp3").
inline std::string Fixture(std::string_view name) {
  return std::string(ZEF_TEST_DATA) + "/" + std::string(name);
}

// Copies fixture `name` into `dir` as `as` (the fixture's own file name when
// empty), replacing a file of that name there. Returns the copy's path.
inline std::string CopyFixture(const TempDir& dir, std::string_view name, std::string_view as = {}) {
  const std::string to =
      dir.Path(as.empty() ? std::filesystem::path(std::string(name)).filename().string() : std::string(as));
  std::filesystem::copy_file(Fixture(name), to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// The bytes of a whole file; empty when it cannot be read.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zef::test
