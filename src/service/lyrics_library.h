// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/library_song.h"

namespace zef {

struct LibraryConnection;

// A song found for a query, with its score (0 to 100).
struct ScoredSong {
  LibrarySong song;  // without lyrics
  int score = 0;
};

// One posted upload form, as received (UTF-8).
struct LyricsUpload {
  int64_t id = 0;
  std::string received;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string remote;    // the sender's address
  std::string filename;
  std::string singer;
  std::string title;
  std::string fac_id;
  std::string mptime;
  std::string contents;
};

// The lyrics service's library: an SQLite database of songs (artist,
// title, album, play time, synced lyrics) and of the uploads received.
//
// Songs are matched by keys (MatchKey: without regard to case and blanks);
// one song per artist and title key. A library that is created is seeded
// with the demo songs (DemoLrcFiles) once.
//
// All statements are prepared with parameters. The library is safe to use
// from several threads: each call takes a connection of its own from a
// pool (the database runs in WAL mode, so readers do not wait for writers).
class LyricsLibrary {
 public:
  // Opens the library at `path`, creating it (and the folder it lies in)
  // when missing; nullptr with `error` set when it cannot be opened or is
  // not a lyrics library.
  static std::unique_ptr<LyricsLibrary> Open(const std::string& path, std::string* error,
                                             bool seed_demo = true);
  ~LyricsLibrary();
  LyricsLibrary(const LyricsLibrary&) = delete;
  LyricsLibrary& operator=(const LyricsLibrary&) = delete;

  const std::string& Path() const { return path_; }

  enum class PutResult { Added, Updated, Failed };
  // Adds a song, or replaces the lyrics, album and play time of the song
  // with the same artist and title keys.
  PutResult PutSong(const LibrarySong& song);
  // Adds many songs in one transaction (songs whose keys exist replace the
  // old ones). False when the transaction failed (nothing is added then).
  bool PutSongs(const std::vector<LibrarySong>& songs);

  // The song whose artist and title keys equal those of the arguments.
  std::optional<LibrarySong> FindExact(std::string_view artist, std::string_view title);
  // Songs like the query (either part may be empty), best first, with a
  // score of at least `min_score`; at most `limit`.
  std::vector<ScoredSong> FindCandidates(std::string_view artist, std::string_view title, int min_score,
                                         size_t limit);
  // Songs whose artist key contains the artist's key and whose title key
  // contains the title's key (an empty part matches every song), ordered by
  // artist and title; at most `limit`; without lyrics.
  std::vector<LibrarySong> Search(std::string_view artist, std::string_view title, size_t limit);

  enum class UploadResult { kStored, kFull, kFailed };
  // Stores an upload, unless the uploads stored and this one would take
  // more than `max_total_bytes` (the bytes of their texts): kFull then.
  UploadResult AddUpload(const LyricsUpload& upload, int64_t max_total_bytes);
  std::vector<LyricsUpload> Uploads();

  int64_t SongCount();
  int64_t UploadCount();
  // The bytes of the texts of every upload stored (kept in step by the
  // database itself, also when uploads are removed by hand).
  int64_t UploadBytes();

 private:
  class Lease;
  explicit LyricsLibrary(std::string path);
  std::unique_ptr<LibraryConnection> OpenConnection(std::string* error);

  std::string path_;
  std::mutex pool_lock_;
  std::vector<std::unique_ptr<LibraryConnection>> idle_;
};

}  // namespace zef
