// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "library_backends.h"
#include "service/http_session.h"
#include "service/lyrics_library.h"
#include "service/lyrics_service.h"

namespace zef::test {

// The real lyrics service in this process: a new library of the backend
// (without the demo songs unless asked for) served on 127.0.0.1 on a free
// port, and a client session pointed at it with short time limits.
class RunningService {
 public:
  explicit RunningService(ServiceSettings settings = {}, bool demo = false,
                          Backend backend = Backend::kSqlite)
      : places(backend) {
    where = places.New();
    std::string error;
    library = OpenLibraryAt(where, &error, demo);
    EXPECT_TRUE(library) << error;
    if (!library) return;
    settings.threads = 2;
    service = std::make_unique<LyricsService>(*library, settings);
    port = service->Start("127.0.0.1", 0);
    EXPECT_GT(port, 0);
    session.SetServers({HostPort(), "", ""});
    session.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));
  }
  ~RunningService() {
    session.Close();
    if (service) service->Stop();
  }

  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port); }

  void Add(const std::string& artist, const std::string& title, int play_time_s, const std::string& lyrics) {
    LibrarySong song;
    song.artist = artist;
    song.title = title;
    song.play_time_s = play_time_s;
    song.lyrics = lyrics;
    ASSERT_NE(library->PutSong(song), LyricsLibrary::PutResult::Failed);
  }

  LibraryPlaces places;
  std::string where;  // the library's file or URI
  std::unique_ptr<LyricsLibrary> library;
  std::unique_ptr<LyricsService> service;
  HttpSession session;
  int port = -1;
};

}  // namespace zef::test
