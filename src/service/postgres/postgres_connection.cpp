// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/postgres/postgres_connection.h"

#include <cstdlib>

namespace zef {

namespace {

// Held while the schema is looked at and upgraded (any number will do, as
// long as nothing else in the database takes it).
constexpr const char* kSchemaLockKey = "730201322";
// Upgrades of a large library (an index made anew) may take long.
constexpr PostgresLink::Duration kUpgradeTimeout{std::chrono::hours(1)};

// Made on its own ahead of the schema, since the schema version is read from it; IF NOT EXISTS
// lets every start run it.
constexpr const char* kMetaTable =
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)";

// The bytes of the texts of upload `row` (as LyricsLibrary counts them).
std::string UploadBytesOf(const std::string& row) {
  // Builds a SQL sum of the seven text columns' byte lengths for a row name; "OLD" gives
  // "(octet_length(OLD.remote) + ... + octet_length(OLD.contents))".
  std::string sum;
  for (const char* column : {"remote", "filename", "singer", "title", "fac_id", "mptime", "contents"}) {
    if (!sum.empty()) sum += " + ";
    sum += "octet_length(" + row + "." + column + ")";
  }
  return "(" + sum + ")";
}

// The first version of the library's tables.
std::string SchemaVersion1() {
  // Each statement tolerates existing objects (IF NOT EXISTS, ON CONFLICT DO NOTHING, OR REPLACE),
  // so it can run over a partly made library. The keys use the "C" collation, so comparisons,
  // range bounds and ORDER BY go by bytes; the trigger subtracts an old row's bytes and adds a new
  // row's, so an update does both.
  return "CREATE EXTENSION IF NOT EXISTS pg_trgm;"
         "CREATE TABLE IF NOT EXISTS songs("
         " id BIGINT PRIMARY KEY,"
         " artist TEXT NOT NULL,"
         " title TEXT NOT NULL,"
         " album TEXT NOT NULL DEFAULT '',"
         " play_time INTEGER NOT NULL DEFAULT 0,"
         " lyrics TEXT NOT NULL,"
         " artist_key TEXT COLLATE \"C\" NOT NULL,"
         " title_key TEXT COLLATE \"C\" NOT NULL);"
         "CREATE UNIQUE INDEX IF NOT EXISTS songs_by_artist ON songs(artist_key, title_key);"
         "CREATE INDEX IF NOT EXISTS songs_by_title ON songs(title_key, artist_key);"
         "CREATE INDEX IF NOT EXISTS songs_artist_trigrams ON songs USING gin(artist_key gin_trgm_ops);"
         "CREATE INDEX IF NOT EXISTS songs_title_trigrams ON songs USING gin(title_key gin_trgm_ops);"
         "CREATE TABLE IF NOT EXISTS uploads("
         " id BIGINT PRIMARY KEY,"
         " received TEXT NOT NULL,"
         " remote TEXT NOT NULL,"
         " filename TEXT NOT NULL,"
         " singer TEXT NOT NULL,"
         " title TEXT NOT NULL,"
         " fac_id TEXT NOT NULL,"
         " mptime TEXT NOT NULL,"
         " contents TEXT NOT NULL);"
         // The bytes of the uploads, counted by the database itself (also
         // when uploads are removed by hand).
         "INSERT INTO meta(key, value) SELECT 'upload_bytes', coalesce(sum(" +
         UploadBytesOf("uploads") +
         "), 0)::text FROM uploads ON CONFLICT (key) DO NOTHING;"
         "CREATE OR REPLACE FUNCTION zef_count_upload_bytes() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " IF TG_OP <> 'INSERT' THEN"
         "  UPDATE meta SET value = (value::bigint - " +
         UploadBytesOf("OLD") +
         ")::text WHERE key = 'upload_bytes';"
         " END IF;"
         " IF TG_OP <> 'DELETE' THEN"
         "  UPDATE meta SET value = (value::bigint + " +
         UploadBytesOf("NEW") +
         ")::text WHERE key = 'upload_bytes';"
         " END IF;"
         " RETURN NULL;"
         " END $$;"
         "CREATE OR REPLACE TRIGGER uploads_bytes AFTER INSERT OR UPDATE OR DELETE ON uploads"
         " FOR EACH ROW EXECUTE FUNCTION zef_count_upload_bytes();";
}

// UpgradeSql(v) takes a library of schema version v to v + 1.
std::string UpgradeSql(int version) {
  // Only version 0 has SQL here; Upgrade wraps each step in a transaction with the version write.
  switch (version) {
    case 0:
      return SchemaVersion1();
    default:
      return {};
  }
}

constexpr const char* kSongColumns = "id, artist, title, album, play_time";

}  // namespace

// Each value indexes kSql and prepared_ and names the prepared statement "zef_<value>", so this
// order must match kSql's; kStatementCount is the count.
enum PostgresConnection::Statement : size_t {
  kFindExact,
  kCandidates,
  kSearch,
  kSearchArtist,
  kSearchTitle,
  kSearchBoth,
  kSongsAfter,
  kFindId,
  kInsertSong,
  kUpdateSong,
  kSongCount,
  kReadMeta,
  kWriteMeta,
  kInsertUpload,
  kUploadsAfter,
  kUploadCount,
  kUploadBytes,
  kStatementCount
};

namespace {

// One branch of kCandidates: its rows lead with `kind`, then the song columns and both keys (the
// layout Candidates reads), at most $7 rows per branch.
std::string Candidate(int kind, const char* where, const char* order) {
  return std::string("(SELECT ") + std::to_string(kind) + ", " + kSongColumns +
         ", artist_key, title_key FROM songs WHERE " + where + " ORDER BY " + order + " LIMIT $7)";
}

// A search: ?1, ?2 the keys (strpos keeps the exact rule); $4, $5 LIKE
// patterns for the trigram indexes, used for keys of three characters or
// more.
std::string Search(const char* indexed) {
  // `indexed` is empty or LIKE conditions ending in "AND "; the LIKE lets the trigram index narrow
  // the rows, while strpos decides the match.
  return std::string("SELECT ") + kSongColumns + " FROM songs WHERE " + indexed +
         "strpos(artist_key, $1) > 0 AND strpos(title_key, $2) > 0 ORDER BY artist_key, title_key LIMIT $3";
}

const std::string& Sql(PostgresConnection::Statement s) {
  // Built once on first use, in Statement order. kCandidates takes $1 title key, $2 artist key, $3
  // and $4 the title range, $5 and $6 the artist range, $7 rows per branch.
  static const std::string kSql[PostgresConnection::kStatementCount] = {
      std::string("SELECT ") + kSongColumns + ", lyrics FROM songs WHERE artist_key = $1 AND title_key = $2",
      Candidate(0, "title_key = $1", "artist_key") + " UNION ALL " +
          Candidate(1, "artist_key = $2", "title_key") + " UNION ALL " +
          Candidate(2, "title_key >= $3 AND title_key < $4", "title_key, artist_key") + " UNION ALL " +
          Candidate(3, "artist_key >= $5 AND artist_key < $6", "artist_key, title_key"),
      Search(""),
      Search("artist_key LIKE $4 AND "),
      Search("title_key LIKE $4 AND "),
      Search("artist_key LIKE $4 AND title_key LIKE $5 AND "),
      std::string("SELECT ") + kSongColumns +
          ", lyrics, artist_key, title_key FROM songs WHERE id > $1 ORDER BY id LIMIT $2",
      "SELECT id FROM songs WHERE artist_key = $1 AND title_key = $2",
      "INSERT INTO songs(id, artist, title, album, play_time, lyrics, artist_key, title_key)"
      " VALUES(coalesce($1::bigint, (SELECT coalesce(max(id), 0) + 1 FROM songs)), $2, $3, $4, $5, $6, $7, "
      "$8)",
      "UPDATE songs SET artist = $1, title = $2, album = $3, play_time = $4, lyrics = $5 WHERE id = $6",
      "SELECT count(*) FROM songs",
      "SELECT value FROM meta WHERE key = $1",
      "INSERT INTO meta(key, value) VALUES($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      "INSERT INTO uploads(id, received, remote, filename, singer, title, fac_id, mptime, contents)"
      " VALUES(coalesce($1::bigint, (SELECT coalesce(max(id), 0) + 1 FROM uploads)),"
      " coalesce($2, to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')), $3, $4, $5, $6, $7, $8, "
      "$9)",
      "SELECT id, received, remote, filename, singer, title, fac_id, mptime, contents FROM uploads"
      " WHERE id > $1 ORDER BY id LIMIT $2",
      "SELECT count(*) FROM uploads",
      "SELECT coalesce((SELECT value::bigint FROM meta WHERE key = 'upload_bytes'), 0)",
  };
  return kSql[s];
}

// The length comes from libpq, so bytes are copied by count rather than up to a NUL.
std::string Text(const PGresult* r, int row, int column) {
  return std::string(PQgetvalue(r, row, column), static_cast<size_t>(PQgetlength(r, row, column)));
}

// Base-10 parse; text that is not a number gives 0.
int64_t Integer(const PGresult* r, int row, int column) {
  return std::strtoll(PQgetvalue(r, row, column), nullptr, 10);
}

// Reads id, artist, title, album and play_time from columns first to first + 4; play_time is
// narrowed to int.
LibrarySong SongColumns(const PGresult* r, int row, int first) {
  LibrarySong song;
  song.id = Integer(r, row, first);
  song.artist = Text(r, row, first + 1);
  song.title = Text(r, row, first + 2);
  song.album = Text(r, row, first + 3);
  song.play_time_s = static_cast<int>(Integer(r, row, first + 4));
  return song;
}

// A key as a LIKE pattern that finds it anywhere; "%" (every key) for a
// key too short for the trigram index.
std::string ContainsPattern(const std::string& key) {
  // Backslash-escapes "%", "_" and "\" (LIKE's default escape) and wraps the key in "%", so "a_b"
  // gives "%a\_b%".
  std::string pattern = "%";
  for (char c : key) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

bool Indexable(const std::string& key) {
  size_t chars = 0;
  // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "abc" has 3 and passes,
  // while a 6-byte key of two 3-byte characters has 2 and fails.
  for (char c : key) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars >= 3;
}

// A field of COPY's text format.
void AppendCopyField(std::string& out, const std::string& text) {
  // Escapes backslash, tab, newline and CR for COPY's text format; with backslash doubled, no
  // field can read as the "\N" null marker or split a row.
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

// One flag per Statement, all false; statements are prepared lazily by Run or all at once at the
// end of SetUp.
PostgresConnection::PostgresConnection(std::unique_ptr<PostgresLink> link, bool create)
    : link_(std::move(link)), create_(create), prepared_(kStatementCount, false) {}

// Returns false so callers can write `return Refuse(...)`.
bool PostgresConnection::Refuse(const std::string& why) {
  error_ = why;
  return false;
}

// Prepares the statement as "zef_<n>" on first use, then executes it; a failed Prepare leaves the
// flag false so the next call tries again. On failure error_ holds the link's message and the
// result is null.
PgResult PostgresConnection::Run(Statement statement, const std::vector<const char*>& params) {
  if (!prepared_[statement]) {
    if (!link_->Prepare("zef_" + std::to_string(statement), Sql(statement))) {
      error_ = link_->LastError();
      return nullptr;
    }
    prepared_[statement] = true;
  }
  PgResult r = link_->ExecPrepared("zef_" + std::to_string(statement), params);
  if (!r) error_ = link_->LastError();
  return r;
}

bool PostgresConnection::Single(Statement statement, const std::vector<const char*>& params, int64_t* value) {
  PgResult r = Run(statement, params);
  // Needs exactly one row: a failed query keeps Run's error, while zero or several rows get their
  // own message.
  if (!r || PQntuples(r.get()) != 1) return r ? Refuse("the database gave no count") : false;
  *value = Integer(r.get(), 0, 0);
  return true;
}

// For text without parameters, which may hold several statements separated by ";", as Begin sends.
bool PostgresConnection::Simple(const std::string& sql) {
  if (link_->Exec(sql)) return true;
  error_ = link_->LastError();
  return false;
}

// Order matters: encoding, then (without create_) the tables, then under the advisory lock the
// meta table, version and any upgrade, and last the preparing of every statement.
bool PostgresConnection::SetUp() {
  PgResult encoding = link_->Exec("SHOW server_encoding");
  if (!encoding) return Refuse(link_->LastError());
  if (Text(encoding.get(), 0, 0) != "UTF8")
    return Refuse("the database's encoding is " + Text(encoding.get(), 0, 0) + ", not UTF8");
  if (!create_) {
    // to_regclass gives NULL for a missing table instead of an error; "t" is PostgreSQL's text for
    // true, so both meta and songs must exist.
    PgResult found =
        link_->Exec("SELECT to_regclass('meta') IS NOT NULL AND to_regclass('songs') IS NOT NULL");
    if (!found) return Refuse(link_->LastError());
    if (Text(found.get(), 0, 0) != "t") return Refuse("the database holds no lyrics library");
  }
  // The session-level advisory lock makes a second process starting on the same database wait, so
  // one at a time reads and upgrades the schema; it stays held across Upgrade's transactions.
  if (!Simple(std::string("SELECT pg_advisory_lock(") + kSchemaLockKey + ")")) return false;
  std::optional<std::string> version;
  bool ok = Simple(kMetaTable) && ReadMeta("schema", &version);
  if (ok) {
    // A missing version reads as 0, a fresh database, so Upgrade(0) makes the tables; atoi also
    // gives 0 for text that is not a number.
    const int found = version ? std::atoi(version->c_str()) : 0;
    if (found > kSchemaVersion) {
      ok = Refuse("the library's schema (version " + *version + ") is newer than this program's (" +
                  std::to_string(kSchemaVersion) + ")");
    } else if (found < kSchemaVersion) {
      ok = Upgrade(found);
    }
  }
  // Sent on success and failure alike, as a session lock otherwise lasts until the connection
  // closes; its result is not checked.
  link_->Exec(std::string("SELECT pg_advisory_unlock(") + kSchemaLockKey + ")");
  if (!ok) return false;
  // Every statement must compile against the tables found: a database
  // with tables of the same names but other columns is refused here.
  for (size_t s = 0; s < kStatementCount; ++s) {
    // Statements already prepared, such as kReadMeta from the version read, are skipped.
    if (!prepared_[s] && !link_->Prepare("zef_" + std::to_string(s), Sql(static_cast<Statement>(s))))
      return Refuse("not a lyrics library: " + link_->LastError());
    prepared_[s] = true;
  }
  return true;
}

bool PostgresConnection::Upgrade(int from_version) {
  // One transaction per version, with the version write inside it, so a failed step leaves the
  // last good version recorded and the next start resumes there.
  for (int v = from_version; v < kSchemaVersion; ++v) {
    const std::string to = std::to_string(v + 1);
    // SET LOCAL lifts the server's statement timeout only until COMMIT; kUpgradeTimeout is handed
    // to the link for this call.
    const std::string sql = std::string("BEGIN; SET LOCAL statement_timeout = 0;") + UpgradeSql(v) +
                            "INSERT INTO meta(key, value) VALUES('schema', '" + to +
                            "') ON CONFLICT (key) DO UPDATE SET value = excluded.value; COMMIT";
    if (!link_->Exec(sql, kUpgradeTimeout)) {
      error_ = (v == 0 ? "not a lyrics library (its tables cannot be made): "
                       : "cannot upgrade the library to schema version " + to + ": ") +
               link_->LastError();
      // Ends the failed transaction block so the session takes commands again.
      link_->Exec("ROLLBACK");
      return false;
    }
  }
  return true;
}

bool PostgresConnection::FindByKeys(const std::string& artist_key, const std::string& title_key,
                                    std::optional<LibrarySong>* song) {
  // True with no song when no row matches, false only when the query fails; the unique key index
  // allows at most one row, whose lyrics follow the five song columns.
  song->reset();
  PgResult r = Run(kFindExact, {artist_key.c_str(), title_key.c_str()});
  if (!r) return false;
  if (PQntuples(r.get()) > 0) {
    *song = SongColumns(r.get(), 0, 0);
    (*song)->lyrics = Text(r.get(), 0, 5);
  }
  return true;
}

bool PostgresConnection::Candidates(const CandidateQuery& query, std::vector<CandidateRow>* rows) {
  rows->clear();
  // An empty key becomes NULL, and a comparison with NULL is never true, so that branch returns
  // nothing; a range's upper bound is sent only with its lower bound.
  auto key = [](const std::string& k) { return k.empty() ? nullptr : k.c_str(); };
  const std::string per_kind = std::to_string(query.per_kind);
  const bool title_range = !query.title_from.empty();
  const bool artist_range = !query.artist_from.empty();
  PgResult r = Run(kCandidates, {key(query.title_key), key(query.artist_key), key(query.title_from),
                                 title_range ? query.title_to.c_str() : nullptr, key(query.artist_from),
                                 artist_range ? query.artist_to.c_str() : nullptr, per_kind.c_str()});
  if (!r) return false;
  for (int i = 0, n = PQntuples(r.get()); i < n; ++i) {
    CandidateRow row;
    row.kind = static_cast<int>(Integer(r.get(), i, 0));
    row.row.song = SongColumns(r.get(), i, 1);
    row.row.artist_key = Text(r.get(), i, 6);
    row.row.title_key = Text(r.get(), i, 7);
    rows->push_back(std::move(row));
  }
  return true;
}

bool PostgresConnection::SearchKeys(const std::string& artist_key, const std::string& title_key, size_t limit,
                                    std::vector<LibrarySong>* songs) {
  songs->clear();
  const std::string count = std::to_string(limit);
  // Picks one of four statements by which keys have three or more characters, adding their
  // patterns as $4 (and $5); artist "ab" with title "hello" takes kSearchTitle with $4 =
  // "%hello%".
  const bool by_artist = Indexable(artist_key);
  const bool by_title = Indexable(title_key);
  const std::string artist_pattern = ContainsPattern(artist_key);
  const std::string title_pattern = ContainsPattern(title_key);
  std::vector<const char*> params = {artist_key.c_str(), title_key.c_str(), count.c_str()};
  Statement statement = kSearch;
  if (by_artist && by_title) {
    statement = kSearchBoth;
    params.push_back(artist_pattern.c_str());
    params.push_back(title_pattern.c_str());
  } else if (by_artist || by_title) {
    statement = by_artist ? kSearchArtist : kSearchTitle;
    params.push_back(by_artist ? artist_pattern.c_str() : title_pattern.c_str());
  }
  PgResult r = Run(statement, params);
  if (!r) return false;
  for (int i = 0, n = PQntuples(r.get()); i < n; ++i) songs->push_back(SongColumns(r.get(), i, 0));
  return true;
}

// Pages by id: rows with id above after_id in id order, at most `limit`; passing a page's last id
// gets the next page.
bool PostgresConnection::SongsAfter(int64_t after_id, size_t limit, std::vector<KeyedSong>* songs) {
  songs->clear();
  const std::string after = std::to_string(after_id);
  const std::string count = std::to_string(limit);
  PgResult r = Run(kSongsAfter, {after.c_str(), count.c_str()});
  if (!r) return false;
  for (int i = 0, n = PQntuples(r.get()); i < n; ++i) {
    KeyedSong song;
    song.song = SongColumns(r.get(), i, 0);
    song.song.lyrics = Text(r.get(), i, 5);
    song.artist_key = Text(r.get(), i, 6);
    song.title_key = Text(r.get(), i, 7);
    songs->push_back(std::move(song));
  }
  return true;
}

bool PostgresConnection::UploadsAfter(int64_t after_id, size_t limit, std::vector<LyricsUpload>* uploads) {
  uploads->clear();
  const std::string after = std::to_string(after_id);
  const std::string count = std::to_string(limit);
  PgResult r = Run(kUploadsAfter, {after.c_str(), count.c_str()});
  if (!r) return false;
  // Columns are read by position in the order of kUploadsAfter's select list.
  for (int i = 0, n = PQntuples(r.get()); i < n; ++i) {
    LyricsUpload u;
    u.id = Integer(r.get(), i, 0);
    u.received = Text(r.get(), i, 1);
    u.remote = Text(r.get(), i, 2);
    u.filename = Text(r.get(), i, 3);
    u.singer = Text(r.get(), i, 4);
    u.title = Text(r.get(), i, 5);
    u.fac_id = Text(r.get(), i, 6);
    u.mptime = Text(r.get(), i, 7);
    u.contents = Text(r.get(), i, 8);
    uploads->push_back(std::move(u));
  }
  return true;
}

// count(*) always gives one row, as does kUploadBytes' coalesce, so Single's one-row rule holds
// for all three counts.
bool PostgresConnection::SongCount(int64_t* count) { return Single(kSongCount, {}, count); }

bool PostgresConnection::UploadCount(int64_t* count) { return Single(kUploadCount, {}, count); }

bool PostgresConnection::UploadBytes(int64_t* bytes) { return Single(kUploadBytes, {}, bytes); }

// True with no value for an absent key; false only on a failed query.
bool PostgresConnection::ReadMeta(const std::string& key, std::optional<std::string>* value) {
  value->reset();
  PgResult r = Run(kReadMeta, {key.c_str()});
  if (!r) return false;
  if (PQntuples(r.get()) > 0) *value = Text(r.get(), 0, 0);
  return true;
}

// kRead takes one read-only snapshot for several reads. kSongs takes SHARE ROW EXCLUSIVE on songs,
// which conflicts with itself, so song writers take turns while plain reads go on. kUploads locks
// meta's "upload_bytes" row FOR UPDATE, serialising upload writers; kAll does both.
bool PostgresConnection::Begin(Transaction kind) {
  constexpr const char* kLockUploads = "SELECT 1 FROM meta WHERE key = 'upload_bytes' FOR UPDATE;";
  switch (kind) {
    case Transaction::kRead:
      return Simple("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    case Transaction::kSongs:
      return Simple("BEGIN; LOCK TABLE songs IN SHARE ROW EXCLUSIVE MODE");
    case Transaction::kUploads:
      return Simple(std::string("BEGIN;") + kLockUploads);
    case Transaction::kAll:
      return Simple(std::string("BEGIN; LOCK TABLE songs, uploads IN SHARE ROW EXCLUSIVE MODE;") +
                    kLockUploads);
  }
  return false;
}

bool PostgresConnection::Commit() { return Simple("COMMIT"); }

void PostgresConnection::Rollback() {
  // Only when the link reports an open transaction, so calling it after Commit or a failed Begin
  // sends nothing.
  if (link_->InTransaction()) link_->Exec("ROLLBACK");
}

bool PostgresConnection::SongId(const std::string& artist_key, const std::string& title_key,
                                std::optional<int64_t>* id) {
  id->reset();
  PgResult r = Run(kFindId, {artist_key.c_str(), title_key.c_str()});
  if (!r) return false;
  if (PQntuples(r.get()) > 0) *id = Integer(r.get(), 0, 0);
  return true;
}

bool PostgresConnection::InsertSong(const KeyedSong& song) {
  // An id of 0 is sent as NULL, so the insert takes the largest id plus one (41 gives 42); any
  // other id is used as given and fails on a clash with an existing id or key pair.
  const std::string id = std::to_string(song.song.id);
  const std::string play_time = std::to_string(song.song.play_time_s);
  return static_cast<bool>(
      Run(kInsertSong, {song.song.id != 0 ? id.c_str() : nullptr, song.song.artist.c_str(),
                        song.song.title.c_str(), song.song.album.c_str(), play_time.c_str(),
                        song.song.lyrics.c_str(), song.artist_key.c_str(), song.title_key.c_str()}));
}

// Changes the listed fields only; the row's artist_key and title_key stay as they were.
bool PostgresConnection::UpdateSong(int64_t id, const LibrarySong& song) {
  const std::string id_text = std::to_string(id);
  const std::string play_time = std::to_string(song.play_time_s);
  return static_cast<bool>(Run(kUpdateSong, {song.artist.c_str(), song.title.c_str(), song.album.c_str(),
                                             play_time.c_str(), song.lyrics.c_str(), id_text.c_str()}));
}

bool PostgresConnection::InsertSongs(const std::vector<KeyedSong>& songs) {
  // An empty batch succeeds without touching the database; otherwise the whole batch goes in one
  // COPY.
  if (songs.empty()) return true;
  std::string data;
  for (const KeyedSong& s : songs) {
    // Each line holds id, artist, title, album, play_time, lyrics and both keys, tab-separated in
    // the COPY column order; ids go in as given, 0 included, with no largest-plus-one fallback.
    data += std::to_string(s.song.id);
    for (const std::string* text : {&s.song.artist, &s.song.title, &s.song.album}) {
      data += '\t';
      AppendCopyField(data, *text);
    }
    data += '\t' + std::to_string(s.song.play_time_s);
    for (const std::string* text : {&s.song.lyrics, &s.artist_key, &s.title_key}) {
      data += '\t';
      AppendCopyField(data, *text);
    }
    data += '\n';
  }
  if (link_->CopyIn(
          "COPY songs(id, artist, title, album, play_time, lyrics, artist_key, title_key) FROM STDIN",
          data)) {
    return true;
  }
  error_ = link_->LastError();
  return false;
}

bool PostgresConnection::WriteMeta(const std::string& key, const std::string& value) {
  return static_cast<bool>(Run(kWriteMeta, {key.c_str(), value.c_str()}));
}

bool PostgresConnection::InsertUpload(const LyricsUpload& upload) {
  // An id of 0 takes the largest id plus one, and an empty `received` takes the current UTC time
  // as "YYYY-MM-DD HH24:MI:SS"; the trigger adds the row's bytes to upload_bytes.
  const std::string id = std::to_string(upload.id);
  return static_cast<bool>(
      Run(kInsertUpload,
          {upload.id != 0 ? id.c_str() : nullptr, upload.received.empty() ? nullptr : upload.received.c_str(),
           upload.remote.c_str(), upload.filename.c_str(), upload.singer.c_str(), upload.title.c_str(),
           upload.fac_id.c_str(), upload.mptime.c_str(), upload.contents.c_str()}));
}

}  // namespace zef
