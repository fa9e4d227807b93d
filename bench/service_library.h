// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The generated lyrics library that the service benchmarks query: songs
// with made-up artists, titles (a third of them Korean) and 24 lines of
// synced lyrics each.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "service/lyrics_client.h"
#include "service/lyrics_library.h"
#include "service/query_encoding.h"

namespace zef::bench {

inline constexpr int kLibrarySongs = 100000;
inline constexpr int kLibraryArtists = 2000;

// Artist names end in letters: the client drops a trailing number from an
// artist tag, so "Artist 12" would never be found as it is.
inline std::string ArtistName(int i) {
  int a = i % kLibraryArtists;
  std::string name = "Band ";
  for (int k = 0; k < 3; ++k, a /= 26) name += static_cast<char>('a' + a % 26);
  return name;
}

inline std::string TitleName(int i) {
  return (i % 3 == 0 ? "\xEB\x85\xB8\xEB\x9E\x98 " : "Song Title ") + std::to_string(i);
}

inline std::string LyricsOf(int i) {
  std::string text;
  char tag[16];
  for (int line = 0; line < 24; ++line) {
    int t = 100 + line * 450;
    std::snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", t / 6000, t / 100 % 60, t % 100);
    text += tag;
    text += "Line " + std::to_string(line) + " of song " + std::to_string(i) + ", la la la la\r\n";
  }
  return text;
}

// Adds songs 0 .. count-1 in transactions of 10,000; false when one fails.
inline bool FillLibrary(LyricsLibrary& library, int count) {
  constexpr size_t kBatch = 10000;
  std::vector<LibrarySong> batch;
  for (int i = 0; i < count; ++i) {
    LibrarySong s;
    s.artist = ArtistName(i);
    s.title = TitleName(i);
    s.album = "Album " + std::to_string(i / 12);
    s.play_time_s = 120 + i % 240;
    s.lyrics = LyricsOf(i);
    batch.push_back(std::move(s));
    if (batch.size() == kBatch) {
      if (!library.PutSongs(batch)) return false;
      batch.clear();
    }
  }
  return library.PutSongs(batch);
}

// The lyrics query of the chosen-entry path for song i, as the client
// writes it (ANSI text, before the wire encoding).
inline std::string LyricsRequest(int i) {
  return std::string(kPathPrefix) + "lyrics_sdk.asp?name=" + ArtistName(i) +
         "&title=" + AnsiCodePage().FromUtf8(TitleName(i)) +
         "&t_name=*****&t_title=*****&f_name=*****&f_title=*****";
}

// The same as a request target on the wire.
inline std::string LyricsTarget(int i) { return "/" + EncodeQuery(LyricsRequest(i)); }

}  // namespace zef::bench
