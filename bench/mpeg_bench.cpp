// SPDX-License-Identifier: GPL-3.0-or-later
// MPEG audio analysis over a 10 MB MP3 file: the frame walk of
// AnalyseMp3Frames and the quick Mp3PlayTime. The file is made at start-up
// in a temporary folder by repeating the audio frames of a VBR fixture
// (without its Xing frame, so that the walk visits every frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/mp3_play_time.h"
#include "media/mpa_frame.h"
#include "platform/message_sink.h"

namespace {

// Both benchmarks time the same generated file, which the File() accessor builds on first use and
// removes at exit. BenchFile reads the VBR fixture, finds where its first frame ends by parsing
// that frame's header, and writes the remaining bytes over and over into a temporary folder.
// AnalyseFrames and PlayTime then call their analysis on that path in a loop and report the
// figures of the last pass as counters.
constexpr size_t kFileSize = 10 * 1000 * 1000;

class BenchFile {
 public:
  BenchFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zef-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    path_ = (folder_ / "long.mp3").string();

    std::ifstream in(std::string(ZEF_TEST_DATA) + "/mp3/mpeg1-vbr-xing.mp3", std::ios::binary);
    std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zef::MpaFrame first;
    // The first four bytes are needed to read the header word; a missing file reads as empty,
    // which fails this check.
    if (fixture.size() < 4 ||
        zef::MpaFrame::Parse(zef::MpaFrame::Word(reinterpret_cast<const uint8_t*>(fixture.data())), first) !=
            zef::MpaFrame::kValid) {
      std::fprintf(stderr, "mpeg_bench: the VBR fixture is missing or unreadable\n");
      std::abort();
    }
    // Skipping `first.length` bytes makes each repeated block start on an audio frame.
    std::string frames = fixture.substr(static_cast<size_t>(first.length));
    std::ofstream out(path_, std::ios::binary);
    size_t written = 0;
    // Only whole blocks are written, so the file never passes kFileSize and no block is cut; a
    // 400,000-byte block, for instance, gives 25 copies and exactly 10,000,000 bytes.
    while (written + frames.size() <= kFileSize) {
      out.write(frames.data(), static_cast<std::streamsize>(frames.size()));
      written += frames.size();
    }
    // The size actually written, not kFileSize, is what the bytes-per-second figure uses.
    size_ = written;
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Path() const { return path_; }
  size_t Size() const { return size_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
  size_t size_ = 0;
};

// The function-local static builds the file once, on the first benchmark that calls this, and
// deletes it at program exit.
const BenchFile& File() {
  static BenchFile file;
  return file;
}

void AnalyseFrames(benchmark::State& state) {
  const BenchFile& file = File();
  zef::RecordingMessageSink sink;
  int play_time = 0;
  int bit_rate = 0;
  for (auto _ : state) {
    // A new MediaInfo each pass keeps one walk's results from carrying into the next.
    zef::MediaInfo info;
    info.Clear();
    play_time = zef::AnalyseMp3Frames(file.Path(), bit_rate, info, sink);
    benchmark::DoNotOptimize(play_time);
  }
  // These counters hold the results of the last iteration only.
  state.counters["play_time_cs"] = play_time;
  state.counters["bit_rate"] = bit_rate;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.Size()));
}

void PlayTime(benchmark::State& state) {
  const BenchFile& file = File();
  zef::RecordingMessageSink sink;
  int play_time = 0;
  int bit_rate = 0;
  for (auto _ : state) {
    play_time = zef::Mp3PlayTime(file.Path(), bit_rate, 0, sink);
    benchmark::DoNotOptimize(play_time);
  }
  state.counters["play_time_cs"] = play_time;
  state.counters["bit_rate"] = bit_rate;
}

BENCHMARK(AnalyseFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayTime)->Unit(benchmark::kMicrosecond);

}  // namespace
