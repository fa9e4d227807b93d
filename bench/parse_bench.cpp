// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing a full-size synced lyrics text (2,048 lines) for each way of
// cutting lines: variable or fixed rows, with or without a width table.
#include <benchmark/benchmark.h>

#include "lyrics/synced_lyrics_parser.h"

namespace {

std::string FullText() {
  // Mixed Latin and Hangul lines that each fill most of one 128-dot row, so
  // that all 2,048 lines become records (the record limit is not reached).
  static const std::string latin = "Twinkle star";
  static const std::string hangul = "\xBE\xC6\xB8\xAE\xB6\xFB \xBE\xC6\xB8\xAE\xB6\xFB";
  std::string text;
  char tag[16];
  for (int i = 0; i < 2048; ++i) {
    int t = i * 150;
    std::snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", t / 6000 % 100, t / 100 % 60, t % 100);
    text += tag;
    text += i % 2 ? hangul : latin;
    text += "\r\n";
  }
  return text;
}

void Parse(benchmark::State& state, bool fixed, bool table, bool utf8) {
  const std::string text = FullText();
  zef::CurrentModel model;
  model.name = "BENCH";
  model.version_hi = fixed ? 0 : 1;
  model.version_lo = fixed ? 9 : 0;
  if (table) model.width_table = std::make_shared<const zef::WidthTable>(std::vector<uint8_t>(16 + 65536, 8));
  zef::SyncedLyricsParser parser(model, zef::AnsiCodePage(), 360000);
  size_t records = 0;
  for (auto _ : state) {
    zef::ParsedLyrics parsed = parser.Parse(text, utf8);
    records = parsed.records.size();
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(Parse, variable_rows_width_table, false, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, variable_rows_dot_widths, false, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, fixed_rows_width_table, true, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, fixed_rows_dot_widths, true, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Parse, variable_rows_width_table_utf8, false, true, true)->Unit(benchmark::kMillisecond);

}  // namespace
