// SPDX-License-Identifier: GPL-3.0-or-later
// WMA attributes: one attribute write ("WM/Lyrics", a 2 KB block: open the
// header, set, flush through the atomic file replacement, close) on the 8 KB
// fixture and on a 4 MB file (the fixture's header followed by 4 MB of
// audio-sized filler, the size of a four-minute song at 128 kbit/s), and
// reading the file information record.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/id3_tags.h"
#include "platform/message_sink.h"
#include "zef/file_info_reader.h"
#include "zef/wma_lyrics.h"

namespace {

class BenchFiles {
 public:
  BenchFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zef-wma-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    std::ifstream in(std::string(ZEF_TEST_DATA) + "/wma/tagged.wma", std::ios::binary);
    const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (fixture.size() < 1000) {
      std::fprintf(stderr, "wma_bench: the fixture tests/data/wma/tagged.wma is missing\n");
      std::abort();
    }
    small_ = (folder_ / "small.wma").string();
    large_ = (folder_ / "large.wma").string();
    std::ofstream(small_, std::ios::binary) << fixture;
    std::ofstream large(large_, std::ios::binary);
    large << fixture;
    const std::string filler(1 << 20, '\x5A');
    for (int i = 0; i < 4; ++i) large << filler;
  }
  ~BenchFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& small() const { return small_; }
  const std::string& large() const { return large_; }

 private:
  std::filesystem::path folder_;
  std::string small_;
  std::string large_;
};

const BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void WriteLyrics(benchmark::State& state, const std::string& path) {
  std::vector<uint8_t> block(2048);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  for (auto _ : state) {
    block[0] = static_cast<uint8_t>(state.iterations());
    if (zef::WriteLyricsWma(path, block) != 0) state.SkipWithError("the write failed");
  }
}

void BM_WmaLyricsWriteSmallFile(benchmark::State& state) { WriteLyrics(state, Files().small()); }
void BM_WmaLyricsWrite4MbFile(benchmark::State& state) { WriteLyrics(state, Files().large()); }

void BM_WmaReadInfo(benchmark::State& state) {
  zef::RecordingMessageSink sink;
  zef::FileInfo info;
  for (auto _ : state) {
    zef::ReadTags(Files().small(), info, false, sink);
    benchmark::DoNotOptimize(info.play_time_cs);
  }
}

BENCHMARK(BM_WmaLyricsWriteSmallFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmaLyricsWrite4MbFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WmaReadInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
