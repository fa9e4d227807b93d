// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics service on loopback over a library of 100,000 songs: answers
// per second for the lyrics query and the search query, and the client's
// time per query. The library is generated at start into a temporary
// folder and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "service/answer_lists.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"
#include "service/lyrics_library.h"
#include "service/lyrics_payload.h"
#include "service/lyrics_service.h"
#include "service/name_helpers.h"
#include "service/query_encoding.h"
#include "service_library.h"

namespace {

using zef::bench::ArtistName;
using zef::bench::LyricsOf;
using zef::bench::TitleName;

constexpr int kSongs = zef::bench::kLibrarySongs;
constexpr int kArtists = zef::bench::kLibraryArtists;

// The library and the running service, made once for all benchmarks.
struct Setup {
  std::filesystem::path folder;
  std::unique_ptr<zef::LyricsLibrary> library;
  std::unique_ptr<zef::LyricsService> service;
  std::string host_port;

  Setup() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zef-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::string error;
    library = zef::LyricsLibrary::Open((folder / "lyrics.sqlite").string(), &error, false);
    if (!library) {
      std::fprintf(stderr, "cannot make the library: %s\n", error.c_str());
      std::exit(1);
    }
    if (!zef::bench::FillLibrary(*library, kSongs)) {
      std::fprintf(stderr, "cannot fill the library\n");
      std::exit(1);
    }
    service = std::make_unique<zef::LyricsService>(*library);
    host_port = "127.0.0.1:" + std::to_string(service->Start("127.0.0.1", 0));
  }
  ~Setup() {
    service->Stop();
    service.reset();
    library.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

std::unique_ptr<zef::HttpSession> Session() {
  return std::make_unique<zef::HttpSession>(std::array<std::string, 3>{Shared().host_port, "", ""});
}

// A lyrics query for a random song, as a file's tags give it: answer "1"
// with the scrambled lyrics.
void BM_ServiceLyricsQuery(benchmark::State& state) {
  auto session = Session();
  std::mt19937 random(static_cast<unsigned>(state.thread_index()) + 1);
  std::string answer;
  for (auto _ : state) {
    int i = static_cast<int>(random() % kSongs);
    if (session->Get(zef::bench::LyricsRequest(i), answer, zef::kLyricsAnswerCapacity) != 0 ||
        answer[0] != '1') {
      state.SkipWithError("lyrics query failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["connections"] = static_cast<double>(session->ConnectionsMade());
}
BENCHMARK(BM_ServiceLyricsQuery)->Threads(1)->Threads(2)->UseRealTime();

// The service's own work for one lyrics query, without the network: the
// request's values, the look-up, the payload in the code page, scrambled.
void BM_ServiceAnswerLyricsQuery(benchmark::State& state) {
  Shared();
  std::vector<std::string> targets;
  std::mt19937 random(5);
  for (int i = 0; i < 4096; ++i)
    targets.push_back(zef::bench::LyricsTarget(static_cast<int>(random() % kSongs)));
  zef::LyricsAnswers& answers = Shared().service->Answers();
  size_t next = 0;
  for (auto _ : state) {
    zef::ServiceReply reply = answers.Get(targets[next++ % targets.size()]);
    if (reply.status != 200) {
      state.SkipWithError("lyrics answer failed");
      break;
    }
    benchmark::DoNotOptimize(reply);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceAnswerLyricsQuery)->Threads(1)->Threads(2)->UseRealTime();

// A search by part of a title: every song's keys are scanned.
void BM_ServiceSearchQuery(benchmark::State& state) {
  auto session = Session();
  std::mt19937 random(static_cast<unsigned>(state.thread_index()) + 7);
  std::string answer;
  for (auto _ : state) {
    std::string part = "title " + std::to_string(random() % 9000 + 1000);
    std::string request = std::string(zef::kPathPrefix) + "find_sdk_search.asp?name=*****&title=" + part;
    if (session->Get(request, answer, zef::kSearchAnswerCapacity) != 0 ||
        zef::ParseSearchList(answer).empty()) {
      state.SkipWithError("search query failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceSearchQuery)->Threads(1)->Threads(2)->UseRealTime();

// The same search by artist and title together (an artist's 50 songs).
void BM_ServiceSearchByArtist(benchmark::State& state) {
  auto session = Session();
  std::mt19937 random(11);
  std::string answer;
  for (auto _ : state) {
    std::string request = std::string(zef::kPathPrefix) +
                          "find_sdk_search.asp?name=" + ArtistName(static_cast<int>(random() % kArtists)) +
                          "&title=song";
    if (session->Get(request, answer, zef::kSearchAnswerCapacity) != 0) {
      state.SkipWithError("search query failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ServiceSearchByArtist)->UseRealTime();

// A marking engine stand-in that only unwraps the payload.
class Unwrap : public zef::MarkingSteps {
 public:
  int FetchAndWrite(const std::string&, std::string_view payload, zef::FoundBy,
                    const zef::QueryValues&) override {
    return zef::UnwrapLyrics(payload, lyrics, zef::kLyricsAnswerCapacity);
  }
  int MarkWithChosen(const std::string&, const std::string&, const std::string&) override { return 0; }
  std::string lyrics;
};

// The client's whole query for a file, wall time: values from tags and
// file name, the request, the answer, the unwrapped lyrics.
void BM_ClientQueryForFile(benchmark::State& state) {
  auto session = Session();
  zef::LyricsClient client(*session);
  Unwrap steps;
  std::mt19937 random(3);
  std::string answer;
  for (auto _ : state) {
    int i = static_cast<int>(random() % kSongs);
    zef::FileTags tags{ArtistName(i), zef::AnsiCodePage().FromUtf8(TitleName(i)), 20000};
    if (client.QueryLyricsForFile("/music/01 - " + ArtistName(i) + ".mp3", tags, steps, answer) != 0 ||
        answer[0] != '1') {
      state.SkipWithError("query failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientQueryForFile)->UseRealTime();

// The client's own work per query, without the network: the six values,
// the encoded request and the unwrapping of a 24-line payload.
void BM_ClientWorkPerQuery(benchmark::State& state) {
  const std::string payload = zef::ScrambleLyrics(LyricsOf(42), 0x1234);
  zef::FileTags tags{"Artist 12 ", zef::AnsiCodePage().FromUtf8("[01] \xEB\x85\xB8\xEB\x9E\x98 (Live)"),
                     20000};
  std::string lyrics;
  for (auto _ : state) {
    zef::QueryValues v = zef::LyricsClient::ValuesForFile("/music/01 - Artist - Title.mp3", tags);
    std::string request = std::string(zef::kPathPrefix) + "lyrics_sdk.asp?name=" + zef::EscapeValue(v.name) +
                          "&title=" + zef::EscapeValue(v.title) + "&t_name=" + zef::EscapeValue(v.t_name) +
                          "&t_title=" + zef::EscapeValue(v.t_title) +
                          "&f_name=" + zef::EscapeValue(v.f_name) + "&f_title=" + zef::EscapeValue(v.f_title);
    benchmark::DoNotOptimize(zef::EncodeQuery(request));
    zef::UnwrapLyrics(payload, lyrics, zef::kLyricsAnswerCapacity);
    benchmark::DoNotOptimize(lyrics);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClientWorkPerQuery);

}  // namespace
