// SPDX-License-Identifier: GPL-3.0-or-later
// Synced lyrics text through the line table and the parser of every model.
// Input: one byte (model index, UTF-8 records when bit 7 is set), two bytes
// of play time, then the text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lyrics/synced_lyrics_parser.h"
#include "platform/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  if (size < 3) return 0;
  ModelCatalogue& catalogue = fuzz::FuzzCatalogue();
  catalogue.Select((data[0] & 0x7F) % catalogue.Count());
  const bool utf8 = (data[0] & 0x80) != 0;
  const int32_t duration = (data[1] << 8 | data[2]) * 10;
  std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

  bool cut = false;
  std::vector<LyricLine> lines = BuildLineTable(text, &cut);
  if (lines.size() > kMaxLines) __builtin_trap();
  ParsedLyrics parsed = SyncedLyricsParser(catalogue.Current(), AnsiCodePage(), duration).Parse(text, utf8);
  if (parsed.records.size() > kMaxRecords) __builtin_trap();
  return 0;
}
