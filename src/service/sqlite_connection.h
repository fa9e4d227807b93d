// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "service/library_connection.h"

namespace zef {

// A connection to a lyrics library in an SQLite file (see SqliteDatabase).
//
// The songs' keys have a trigram index (FTS5) for searches by part of a
// name, kept in step by triggers; the bytes of the uploads are counted by
// triggers in the meta table. The database runs in WAL mode, so readers do
// not wait for writers.
class SqliteConnection : public LibraryConnection {
 public:
  // Takes the open handle.
  explicit SqliteConnection(sqlite3* db);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  bool SetUp() override;
  bool Healthy() override { return true; }
  const std::string& LastError() const override { return error_; }

  bool FindByKeys(const std::string& artist_key, const std::string& title_key,
                  std::optional<LibrarySong>* song) override;
  bool Candidates(const CandidateQuery& query, std::vector<CandidateRow>* rows) override;
  bool SearchKeys(const std::string& artist_key, const std::string& title_key, size_t limit,
                  std::vector<LibrarySong>* songs) override;
  bool SongsAfter(int64_t after_id, size_t limit, std::vector<KeyedSong>* songs) override;
  bool UploadsAfter(int64_t after_id, size_t limit, std::vector<LyricsUpload>* uploads) override;
  bool SongCount(int64_t* count) override;
  bool UploadCount(int64_t* count) override;
  bool UploadBytes(int64_t* bytes) override;
  bool ReadMeta(const std::string& key, std::optional<std::string>* value) override;

  bool Begin(Transaction kind) override;
  bool Commit() override;
  void Rollback() override;

  bool SongId(const std::string& artist_key, const std::string& title_key,
              std::optional<int64_t>* id) override;
  bool InsertSong(const KeyedSong& song) override;
  bool UpdateSong(int64_t id, const LibrarySong& song) override;
  bool InsertSongs(const std::vector<KeyedSong>& songs) override;
  bool WriteMeta(const std::string& key, const std::string& value) override;
  bool InsertUpload(const LyricsUpload& upload) override;

 private:
  // A cached prepared statement, reset and cleared for a new use; nullptr
  // (and the error noted) when it cannot be prepared.
  sqlite3_stmt* Prepare(const char* sql);
  bool Exec(const char* sql);
  // Notes the connection's error message; returns false.
  bool Fail();
  // Steps `s` to its end; false when a step fails. The statement is reset.
  bool Run(sqlite3_stmt* s);
  // The single integer of a statement's first row.
  bool Single(sqlite3_stmt* s, int64_t* value);
  bool SetUpUploads();

  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  std::string error_;
};

}  // namespace zef
