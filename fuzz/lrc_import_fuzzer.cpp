// SPDX-License-Identifier: GPL-3.0-or-later
// An .lrc file's bytes through the importer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/lrc_importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  LrcImporter importer;
  importer.CountLines(text);
  importer.Parse(text);
  std::vector<std::string> times, lyrics;
  importer.TakeTimes(times);
  importer.TakeLyrics(lyrics);
  // Traps when the taken times and lyrics differ in count, or when times differs in count from
  // Times(). The result of IsValidUtf8 is not checked; only a crash there is caught.
  if (times.size() != lyrics.size() || times.size() != importer.Times().size()) __builtin_trap();
  LrcImporter::IsValidUtf8(text);
  return 0;
}
