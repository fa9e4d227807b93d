// SPDX-License-Identifier: GPL-3.0-or-later
// An .snc file's bytes through the importer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/snc_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  SncImporter importer;
  // The line count is taken before Parse on the same text, so the check below holds Parse to at
  // most one time entry per counted line.
  size_t expected = importer.CountLines(text);
  importer.Parse(text);
  if (importer.Times().size() > expected) __builtin_trap();
  std::vector<std::string> times, lyrics;
  importer.TakeTimes(times);
  importer.TakeLyrics(lyrics);
  // Each time taken out must pair with one taken lyric line, whatever the input was.
  if (times.size() != lyrics.size()) __builtin_trap();
  return 0;
}
