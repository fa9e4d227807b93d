// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/library_song.h"
#include "service/lyrics_upload.h"

namespace zef {

// A song as a library keeps it: the song and the keys it is found by
// (MatchKey of its artist and of its title).
struct KeyedSong {
  LibrarySong song;
  std::string artist_key;
  std::string title_key;
};

// The songs a candidate query draws from, in four kinds, each at most
// `per_kind` songs in its own order:
//   0: title key equal to `title_key`, by artist key;
//   1: artist key equal to `artist_key`, by title key;
//   2: title key in [title_from, title_to), by title key and artist key;
//   3: artist key in [artist_from, artist_to), by artist key and title key.
// An empty key, or an empty start of a range, stands for no song. Keys are
// compared byte by byte.
struct CandidateQuery {
  std::string title_key;
  std::string artist_key;
  std::string title_from, title_to;
  std::string artist_from, artist_to;
  size_t per_kind = 0;
};

struct CandidateRow {
  int kind = 0;
  KeyedSong row;  // without lyrics
};

// One connection to the database of a lyrics library (LyricsLibrary), used
// by one thread at a time. It keeps its prepared statements for reuse.
//
// Every call but Healthy and LastError returns false when the database
// failed it; LastError then says why, never with credentials in it. The
// operations are the storage of the library only: the rules of matching
// and of what is stored live in LyricsLibrary, above every database.
class LibraryConnection {
 public:
  virtual ~LibraryConnection() = default;

  // Creates the tables and indexes of a library that is new, upgrades those
  // of an older one, and prepares the statements; false when the database
  // holds something that is no lyrics library (or one too new).
  virtual bool SetUp() = 0;
  // False once the connection cannot be used any more (the database went
  // away, or closed it); such a connection is dropped, never reused. Looks
  // at the connection without waiting.
  virtual bool Healthy() = 0;
  virtual const std::string& LastError() const = 0;

  // The song with these keys (with its lyrics); nullopt when there is none.
  virtual bool FindByKeys(const std::string& artist_key, const std::string& title_key,
                          std::optional<LibrarySong>* song) = 0;
  virtual bool Candidates(const CandidateQuery& query, std::vector<CandidateRow>* rows) = 0;
  // Songs (without lyrics) whose artist key contains `artist_key` and whose
  // title key contains `title_key` (an empty key is in every key), ordered
  // by artist key and title key, at most `limit`.
  virtual bool SearchKeys(const std::string& artist_key, const std::string& title_key, size_t limit,
                          std::vector<LibrarySong>* songs) = 0;
  // Songs with their lyrics and keys, by id, the first with an id above
  // `after_id`; at most `limit`.
  virtual bool SongsAfter(int64_t after_id, size_t limit, std::vector<KeyedSong>* songs) = 0;
  virtual bool UploadsAfter(int64_t after_id, size_t limit, std::vector<LyricsUpload>* uploads) = 0;
  virtual bool SongCount(int64_t* count) = 0;
  virtual bool UploadCount(int64_t* count) = 0;
  // The bytes of the texts of the uploads stored, as the database counts
  // them (see LyricsLibrary::UploadBytes).
  virtual bool UploadBytes(int64_t* bytes) = 0;
  virtual bool ReadMeta(const std::string& key, std::optional<std::string>* value) = 0;

  // Transactions. kRead sees one state of the library until it ends.
  // kSongs makes writers of songs wait for each other, kUploads writers of
  // uploads (so that the bytes counted stay as read until the end), kAll
  // both; readers never wait.
  enum class Transaction { kRead, kSongs, kUploads, kAll };
  virtual bool Begin(Transaction kind) = 0;
  virtual bool Commit() = 0;
  virtual void Rollback() = 0;

  // Inside a kSongs transaction: the id of the song with these keys (nullopt: none);
  // a song added (id 0: one more than the largest id, or 1) or changed
  // (artist, title, album, play time and lyrics of the song with `id`).
  virtual bool SongId(const std::string& artist_key, const std::string& title_key,
                      std::optional<int64_t>* id) = 0;
  virtual bool InsertSong(const KeyedSong& song) = 0;
  virtual bool UpdateSong(int64_t id, const LibrarySong& song) = 0;
  // Songs added as they are, ids included (a copy of a library).
  virtual bool InsertSongs(const std::vector<KeyedSong>& songs) = 0;
  virtual bool WriteMeta(const std::string& key, const std::string& value) = 0;

  // Inside a kUploads transaction: an upload added. Id 0: one more than the largest
  // (or 1); `received` empty: the database's time now (UTC,
  // "YYYY-MM-DD HH:MM:SS").
  virtual bool InsertUpload(const LyricsUpload& upload) = 0;
};

}  // namespace zef
