// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/library_connection.h"
#include "service/library_song.h"
#include "service/lyrics_upload.h"

namespace zef {

class LibraryDatabase;

// A song found for a query, with its score (0 to 100).
struct ScoredSong {
  LibrarySong song;  // without lyrics
  int score = 0;
};

// Whether a query of the library could be answered.
enum class LibraryStatus { kOk, kUnavailable };

// The lyrics service's library: songs (artist, title, album, play time,
// synced lyrics) and the uploads received, in a database (LibraryDatabase:
// an SQLite file, or a database server that several services share).
//
// The rules live here, the same over every database: songs are matched by
// keys (MatchKey: without regard to case and blanks), one song per artist
// and title key; candidates are scored here (SongScore); a song's id is one
// more than the largest when it is added. A library that is created is
// seeded with the demo songs (DemoLrcFiles) once.
//
// Safe to use from several threads: each call takes a connection of its own
// from a pool; a connection that broke (the database went away) is dropped,
// and the next call connects again. Nothing of the library is cached in the
// process: every call asks the database.
class LyricsLibrary {
 public:
  // The library in the SQLite file at `path`, created (with the folder it
  // lies in) when missing; nullptr with `error` set when it cannot be
  // opened or is not a lyrics library.
  static std::unique_ptr<LyricsLibrary> Open(const std::string& path, std::string* error,
                                             bool seed_demo = true);
  // The library in `database`, its tables made or upgraded as needed.
  static std::unique_ptr<LyricsLibrary> Open(std::unique_ptr<LibraryDatabase> database, std::string* error,
                                             bool seed_demo = true);
  ~LyricsLibrary();
  LyricsLibrary(const LyricsLibrary&) = delete;
  LyricsLibrary& operator=(const LyricsLibrary&) = delete;

  // Where the library is: its file, or its server and database (never with
  // credentials).
  const std::string& Name() const;

  enum class PutResult { Added, Updated, Failed };
  // Adds a song, or replaces the lyrics, album and play time of the song
  // with the same artist and title keys. Fails for a song without an
  // artist or title key, or with a text that is not UTF-8 or holds a zero
  // byte.
  PutResult PutSong(const LibrarySong& song);
  // Adds many songs in one transaction (songs whose keys exist replace the
  // old ones). False when the transaction failed (nothing is added then).
  bool PutSongs(const std::vector<LibrarySong>& songs);

  // The song whose artist and title keys equal those of the arguments
  // (nullopt when there is none).
  LibraryStatus FindExact(std::string_view artist, std::string_view title, std::optional<LibrarySong>* song);
  // Songs like the query (either part may be empty), best first, with a
  // score of at least `min_score`; at most `limit`. They are scored among at
  // most kCandidatePool songs: those with the same title key (by artist
  // key), then with the same artist key (by title key), then with a title
  // key that starts with the same three characters (two for a key of two;
  // by title and artist key), then such an artist key (by artist and title
  // key). Equal scores keep that order.
  LibraryStatus FindCandidates(std::string_view artist, std::string_view title, int min_score, size_t limit,
                               std::vector<ScoredSong>* found);
  // Songs whose artist key contains the artist's key and whose title key
  // contains the title's key (an empty part matches every song), ordered by
  // artist and title key; at most `limit`; without lyrics.
  LibraryStatus Search(std::string_view artist, std::string_view title, size_t limit,
                       std::vector<LibrarySong>* found);

  enum class UploadResult { kStored, kFull, kFailed };
  // Stores an upload, unless the uploads stored and this one would take
  // more than `max_total_bytes` (the bytes of their texts): kFull then.
  UploadResult AddUpload(const LyricsUpload& upload, int64_t max_total_bytes);
  std::vector<LyricsUpload> Uploads();

  // -1 when the library cannot answer.
  int64_t SongCount();
  int64_t UploadCount();
  // The bytes of the texts of every upload stored (kept in step by the
  // database itself, also when uploads are removed by hand).
  int64_t UploadBytes();

  // Copies every song and upload of this library, as they are (ids, keys,
  // times of receipt), into `target`, which must hold neither; in one
  // transaction of the target, from one state of this library. `progress`
  // is told the songs copied so far and their total. False with `error`
  // set when it fails; the target is then left as it was.
  bool CopyTo(LyricsLibrary& target, const std::function<void(int64_t done, int64_t total)>& progress,
              std::string* error);

  // Told when the library stops answering (with why, without credentials)
  // and when it answers again; called on the thread of the call that saw
  // it. Set it before the library is shared.
  void SetAvailabilityListener(std::function<void(bool available, const std::string& why)> listener);

  static constexpr size_t kCandidatePool = 500;

 private:
  class Lease;
  explicit LyricsLibrary(std::unique_ptr<LibraryDatabase> database);

  // Runs `read` (which must start its results anew) on a connection; once
  // more on a new connection when a connection from the pool turns out to
  // have broken.
  LibraryStatus Read(const std::function<bool(LibraryConnection&)>& read);
  // Runs `write` in a transaction of `kind`; false when the transaction
  // failed or `write` returned false (all of it is undone then).
  bool Write(LibraryConnection::Transaction kind, const std::function<bool(LibraryConnection&)>& write);
  LibraryStatus Answered();
  LibraryStatus Failed(const std::string& why);

  std::unique_ptr<LibraryDatabase> database_;
  std::mutex pool_lock_;
  std::vector<std::unique_ptr<LibraryConnection>> idle_;
  std::atomic<bool> failing_{false};
  std::function<void(bool, const std::string&)> listener_;
};

}  // namespace zef
