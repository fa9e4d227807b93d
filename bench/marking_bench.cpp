// SPDX-License-Identifier: GPL-3.0-or-later
// Marking one MP3 file from the lyrics service on loopback, without the
// batch's waits: 3, 10 and 100 MB files without a tag, so that each marking
// writes the whole file anew (a new tag in front, renamed over the old file).
// The files are made at start-up in a temporary folder from a fixture's
// frames; the service runs in this process over a library of one song.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "platform/message_sink.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"
#include "service/lyrics_library.h"
#include "service/lyrics_service.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  fs::path folder;
  std::unique_ptr<zef::LyricsLibrary> library;
  std::unique_ptr<zef::LyricsService> service;
  zef::HttpSession session;

  Setup() {
    std::string pattern = (fs::temp_directory_path() / "zef-mark-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::ofstream(folder / "PlayerInfos.ini") << "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\nVBRSupport=1\n";
    if (zef::LoadCatalogue((folder / "PlayerInfos.ini").string()) != 1) std::abort();
    std::string error;
    library = zef::LyricsLibrary::Open((folder / "lyrics.sqlite").string(), &error, false);
    if (!library) std::abort();
    zef::LibrarySong song;
    song.artist = "Bench Singer";
    song.title = "Bench Song";
    song.play_time_s = 200;
    for (int i = 0; i < 60; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "[%02d:%02d.00]line number %d of the song\n", i * 3 / 60, i * 3 % 60, i);
      song.lyrics += line;
    }
    library->PutSong(song);
    service = std::make_unique<zef::LyricsService>(*library, zef::ServiceSettings{});
    int port = service->Start("127.0.0.1", 0);
    session.SetServers({"127.0.0.1:" + std::to_string(port), "", ""});
  }
  ~Setup() {
    session.Close();
    service->Stop();
    zef::FreeCatalogue();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // An MP3 file of about `bytes` bytes without a tag.
  std::string Source(size_t bytes) {
    fs::path path = folder / ("source-" + std::to_string(bytes) + ".mp3");
    if (fs::exists(path)) return path.string();
    std::ifstream in(std::string(ZEF_TEST_DATA) + "/mp3/mpeg1-cbr-stereo.mp3", std::ios::binary);
    std::string frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(path, std::ios::binary);
    for (size_t written = 0; written < bytes; written += frames.size()) {
      out.write(frames.data(), static_cast<std::streamsize>(frames.size()));
    }
    return path.string();
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void MarkFromService(benchmark::State& state) {
  Setup& s = Shared();
  const size_t bytes = static_cast<size_t>(state.range(0)) * 1000 * 1000;
  const std::string source = s.Source(bytes);
  const std::string path = (s.folder / "Bench Singer - Bench Song.mp3").string();
  zef::LyricsClient client(s.session);
  zef::RecordingMessageSink sink;
  zef::MarkingEngine engine(client, sink);
  for (auto _ : state) {
    state.PauseTiming();
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    std::string lyrics;
    int code = engine.MarkFromService(path, lyrics);
    if (code != 0) state.SkipWithError("marking failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

BENCHMARK(MarkFromService)->Arg(3)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
