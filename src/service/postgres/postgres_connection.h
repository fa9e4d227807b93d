// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "service/library_connection.h"
#include "service/postgres/postgres_link.h"

namespace zef {

// A connection to a lyrics library in a PostgreSQL database (see
// PostgresDatabase), over a PostgresLink.
//
// The tables are those of the SQLite library, with keys compared byte by
// byte (collation "C"), so that every order is the same; the keys have
// trigram indexes (pg_trgm) for searches by part of a name, and the bytes of
// the uploads are counted by a trigger in the meta table. The schema's
// version is kept in the meta table ("schema"); SetUp makes or upgrades it
// under an advisory lock, so that services starting together do it once.
//
// Statements are prepared on the connection when first used. Writers of
// songs lock the songs table (SHARE ROW EXCLUSIVE: readers go on), writers
// of uploads the row of their byte count, so that ids (one more than the
// largest) and the bound of the uploads hold with many services.
class PostgresConnection : public LibraryConnection {
 public:
  // Without `create`, SetUp refuses a database that holds no library yet.
  PostgresConnection(std::unique_ptr<PostgresLink> link, bool create);

  // The version of the schema this program makes.
  static constexpr int kSchemaVersion = 1;

  bool SetUp() override;
  bool Healthy() override { return link_->Healthy(); }
  const std::string& LastError() const override { return error_.empty() ? link_->LastError() : error_; }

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

  enum Statement : size_t;

 private:
  // Runs a prepared statement (preparing it first on this connection).
  PgResult Run(Statement statement, const std::vector<const char*>& params);
  // The one integer of a statement's result.
  bool Single(Statement statement, const std::vector<const char*>& params, int64_t* value);
  bool Simple(const std::string& sql);
  bool Upgrade(int from_version);
  // Notes a failure that is not libpq's; returns false.
  bool Refuse(const std::string& why);

  std::unique_ptr<PostgresLink> link_;
  const bool create_;
  std::vector<bool> prepared_;
  std::string error_;
};

}  // namespace zef
