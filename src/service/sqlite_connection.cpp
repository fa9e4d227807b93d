// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/sqlite_connection.h"

#include <algorithm>

namespace zef {

namespace {

// The unique index allows one song per pair of keys, so inserting a second song with the same pair
// fails; songs_by_title serves lookups that start from the title key. Each statement uses IF NOT
// EXISTS, so running this on an existing library leaves its tables and rows as they are.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS songs(
  id INTEGER PRIMARY KEY,
  artist TEXT NOT NULL,
  title TEXT NOT NULL,
  album TEXT NOT NULL DEFAULT '',
  play_time INTEGER NOT NULL DEFAULT 0,
  lyrics TEXT NOT NULL,
  artist_key TEXT NOT NULL,
  title_key TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS songs_by_artist ON songs(artist_key, title_key);
CREATE INDEX IF NOT EXISTS songs_by_title ON songs(title_key, artist_key);
CREATE TABLE IF NOT EXISTS uploads(
  id INTEGER PRIMARY KEY,
  received TEXT NOT NULL,
  remote TEXT NOT NULL,
  filename TEXT NOT NULL,
  singer TEXT NOT NULL,
  title TEXT NOT NULL,
  fac_id TEXT NOT NULL,
  mptime TEXT NOT NULL,
  contents TEXT NOT NULL);
)sql";

// A trigram index of the keys, for searches by part of a name; the
// triggers keep it in step with the songs.
constexpr const char* kKeyIndex = R"sql(
CREATE VIRTUAL TABLE song_keys USING fts5(artist_key, title_key, content='songs', content_rowid='id',
                                          tokenize='trigram');
CREATE TRIGGER songs_keys_insert AFTER INSERT ON songs BEGIN
  INSERT INTO song_keys(rowid, artist_key, title_key) VALUES(new.id, new.artist_key, new.title_key);
END;
CREATE TRIGGER songs_keys_delete AFTER DELETE ON songs BEGIN
  INSERT INTO song_keys(song_keys, rowid, artist_key, title_key)
    VALUES('delete', old.id, old.artist_key, old.title_key);
END;
CREATE TRIGGER songs_keys_update AFTER UPDATE OF artist_key, title_key ON songs BEGIN
  INSERT INTO song_keys(song_keys, rowid, artist_key, title_key)
    VALUES('delete', old.id, old.artist_key, old.title_key);
  INSERT INTO song_keys(rowid, artist_key, title_key) VALUES(new.id, new.artist_key, new.title_key);
END;
INSERT INTO song_keys(song_keys) VALUES('rebuild');
)sql";
// kKeyIndex has no IF NOT EXISTS, so SetUp runs it only when this finds no song_keys entry; its
// closing 'rebuild' fills the new index from the songs already stored.
constexpr const char* kHasKeyIndex = "SELECT 1 FROM sqlite_master WHERE name = 'song_keys'";

// Served by the unique index songs_by_artist, so it yields at most one row.
constexpr const char* kFindExact =
    "SELECT id, artist, title, album, play_time, lyrics FROM songs WHERE artist_key = ?1 AND title_key = ?2";
// Four kinds of candidate, tagged 0 to 3 in the first column: the same title key, the same artist
// key, a title key in [?3, ?4), an artist key in [?5, ?6). LIMIT ?7 caps each kind separately, so
// up to four times ?7 rows come back, and one song can appear under several kinds. A NULL
// parameter makes its comparisons never true, which empties that kind.
constexpr const char* kCandidates =
    "SELECT * FROM (SELECT 0, id, artist, title, album, play_time, artist_key, title_key FROM songs"
    " WHERE title_key = ?1 ORDER BY artist_key LIMIT ?7)"
    " UNION ALL SELECT * FROM (SELECT 1, id, artist, title, album, play_time, artist_key, title_key FROM "
    "songs"
    " WHERE artist_key = ?2 ORDER BY title_key LIMIT ?7)"
    " UNION ALL SELECT * FROM (SELECT 2, id, artist, title, album, play_time, artist_key, title_key FROM "
    "songs"
    " WHERE title_key >= ?3 AND title_key < ?4 ORDER BY title_key, artist_key LIMIT ?7)"
    " UNION ALL SELECT * FROM (SELECT 3, id, artist, title, album, play_time, artist_key, title_key FROM "
    "songs"
    " WHERE artist_key >= ?5 AND artist_key < ?6 ORDER BY artist_key, title_key LIMIT ?7)";
// Both keys must occur as substrings of the stored keys; without the index each row is checked.
constexpr const char* kSearch =
    "SELECT id, artist, title, album, play_time FROM songs"
    " WHERE instr(artist_key, ?1) > 0 AND instr(title_key, ?2) > 0 ORDER BY artist_key, title_key LIMIT ?3";
// The same through the trigram index, for keys of three characters or more
// (?4 is the index's query; instr keeps the exact rule for shorter keys).
constexpr const char* kSearchIndexed =
    "SELECT s.id, s.artist, s.title, s.album, s.play_time FROM song_keys JOIN songs s ON s.id = "
    "song_keys.rowid"
    " WHERE song_keys MATCH ?4 AND instr(s.artist_key, ?1) > 0 AND instr(s.title_key, ?2) > 0"
    " ORDER BY s.artist_key, s.title_key LIMIT ?3";
// Paging by id: passing the largest id of one page as ?1 yields the next page, and rows inserted
// meanwhile with higher ids are still reached.
constexpr const char* kSongsAfter =
    "SELECT id, artist, title, album, play_time, lyrics, artist_key, title_key FROM songs WHERE id > ?1"
    " ORDER BY id LIMIT ?2";
// Like kFindExact, but reads only the id, for writers that decide between insert and update.
constexpr const char* kFindId = "SELECT id FROM songs WHERE artist_key = ?1 AND title_key = ?2";
// A ?1 left unbound stays NULL after Prepare's clearing, which lets SQLite pick the id.
constexpr const char* kInsertSong =
    "INSERT INTO songs(id, artist, title, album, play_time, lyrics, artist_key, title_key)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The keys are not set here, so songs_keys_update does not fire and the trigram index keeps the
// keys it has.
constexpr const char* kUpdateSong =
    "UPDATE songs SET artist = ?1, title = ?2, album = ?3, play_time = ?4, lyrics = ?5 WHERE id = ?6";
constexpr const char* kMapLibrary = "PRAGMA mmap_size = 268435456";  // 256 MiB
constexpr const char* kSongCount = "SELECT count(*) FROM songs";
// Meta holds one value per key (its primary key).
constexpr const char* kReadMeta = "SELECT value FROM meta WHERE key = ?1";
// Replaces any value already stored under the key.
constexpr const char* kWriteMeta = "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)";

// The uploads' statements (their triggers: SetUpUploads).
constexpr const char* kInsertUpload =
    "INSERT INTO uploads(id, received, remote, filename, singer, title, fac_id, mptime, contents)"
    " VALUES(?1, coalesce(?2, datetime('now')), ?3, ?4, ?5, ?6, ?7, ?8, ?9)";
// The same id paging as kSongsAfter, for the uploads.
constexpr const char* kUploadsAfter =
    "SELECT id, received, remote, filename, singer, title, fac_id, mptime, contents FROM uploads"
    " WHERE id > ?1 ORDER BY id LIMIT ?2";
constexpr const char* kUploadCount = "SELECT count(*) FROM uploads";
// Yields 0 while the triggers of SetUpUploads have not yet made the entry.
constexpr const char* kUploadBytes =
    "SELECT coalesce((SELECT value FROM meta WHERE key = 'upload_bytes'), 0)";

// SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may be gone before the statement is
// stepped.
void BindText(sqlite3_stmt* s, int i, const std::string& text) {
  sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// An empty text is bound as NULL, which equals nothing.
void BindKey(sqlite3_stmt* s, int i, const std::string& key) {
  // In kCandidates this turns an empty key into an empty kind instead of matching stored keys that
  // are empty.
  if (key.empty()) {
    sqlite3_bind_null(s, i);
  } else {
    BindText(s, i, key);
  }
}

// Clamped so that a size_t above INT64_MAX, such as SIZE_MAX, becomes the largest int64 instead of
// wrapping to a negative number.
void BindLimit(sqlite3_stmt* s, int i, size_t limit) {
  sqlite3_bind_int64(s, i, static_cast<int64_t>(std::min<size_t>(limit, INT64_MAX)));
}

// A NULL column gives an empty string; the length comes from sqlite3_column_bytes (read after
// sqlite3_column_text), so zero bytes within the text are kept.
std::string ColumnText(sqlite3_stmt* s, int i) {
  const unsigned char* text = sqlite3_column_text(s, i);
  return text == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, i));
}

// The song of columns id, artist, title, album, play_time from `first` on.
LibrarySong SongColumns(sqlite3_stmt* s, int first) {
  // The offset `first` lets Candidates skip its leading kind column by passing 1.
  LibrarySong song;
  song.id = sqlite3_column_int64(s, first);
  song.artist = ColumnText(s, first + 1);
  song.title = ColumnText(s, first + 2);
  song.album = ColumnText(s, first + 3);
  song.play_time_s = sqlite3_column_int(s, first + 4);
  return song;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). For "ña", ñ is C3 B1, and B1
// is skipped, so the count is 2.
size_t CodePointCount(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// An index query for the keys that are long enough: each a quoted phrase
// (its quotes doubled) in its column. Empty when neither is.
std::string IndexQuery(const std::string& artist_key, const std::string& title_key) {
  // A trigram index cannot match a phrase under three characters, so shorter keys are left to
  // instr. For artist "ab" and title he"y, the query is {title_key} : "he""y"; for artist "abba"
  // and title "sos", it is {artist_key} : "abba" AND {title_key} : "sos".
  std::string query;
  auto add = [&query](const char* column, const std::string& key) {
    if (CodePointCount(key) < 3) return;
    if (!query.empty()) query += " AND ";
    query += std::string("{") + column + "} : \"";
    for (char c : key) query += c == '"' ? std::string("\"\"") : std::string(1, c);
    query += '"';
  };
  add("artist_key", artist_key);
  add("title_key", title_key);
  return query;
}

}  // namespace

SqliteConnection::SqliteConnection(sqlite3* db) : db_(db) {
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA synchronous = NORMAL");
  // Reads through a memory map instead of a read call per page: lyrics
  // queries touch pages all over a large library.
  Exec(kMapLibrary);
}

// The cached statements are finalized first; sqlite3_close_v2 would otherwise keep the connection
// open until they were.
SqliteConnection::~SqliteConnection() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

// Returns false so that callers can write `ok || Fail()` and keep the message for LastError.
bool SqliteConnection::Fail() {
  error_ = sqlite3_errmsg(db_);
  return false;
}

// The cache is keyed by the pointer, not the text, so each constant maps to one entry. Resetting
// and clearing the bindings turns any parameter the caller leaves unbound into NULL. A failed
// prepare is not cached, so the next call tries again.
sqlite3_stmt* SqliteConnection::Prepare(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) {
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    Fail();
    return nullptr;
  }
  statements_.emplace(sql, stmt);
  return stmt;
}

// sqlite3_exec runs every statement in the text in turn and stops at the first error, which is why
// kSchema and kKeyIndex can each be one call.
bool SqliteConnection::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

// Rows the statement yields are discarded; only the final step code decides the result.
bool SqliteConnection::Run(sqlite3_stmt* s) {
  if (s == nullptr) return false;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE || Fail();
}

// `value` is written only when a row comes back; a statement with no row counts as a failure.
bool SqliteConnection::Single(sqlite3_stmt* s, int64_t* value) {
  if (s == nullptr) return false;
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) *value = sqlite3_column_int64(s, 0);
  sqlite3_reset(s);
  return rc == SQLITE_ROW || Fail();
}

// The order matters: WAL mode and the tables come first, then the trigram index, which needs the
// songs table, then every statement is prepared against the result. WAL mode is stored in the
// file, so it stays for later connections.
bool SqliteConnection::SetUp() {
  if (!Exec("PRAGMA journal_mode = WAL") || !Exec(kSchema)) {
    error_ = "not a lyrics library: " + error_;
    return false;
  }
  bool indexed = false;
  // When this probe cannot be prepared, `indexed` stays false and kKeyIndex is attempted, which
  // reports its own error.
  if (sqlite3_stmt* has = Prepare(kHasKeyIndex); has != nullptr) {
    indexed = sqlite3_step(has) == SQLITE_ROW;
    sqlite3_reset(has);
  }
  if (!indexed && !Exec(kKeyIndex)) {
    error_ = "cannot index the library: " + error_;
    return false;
  }
  // Every statement must compile against the tables found: a database
  // with tables of the same names but other columns is refused here.
  for (const char* sql : {kFindExact, kCandidates, kSearch, kSearchIndexed, kSongsAfter, kFindId, kInsertSong,
                          kUpdateSong, kSongCount, kReadMeta, kWriteMeta}) {
    // The statements prepared here stay in the cache, so later calls find them ready.
    if (Prepare(sql) == nullptr) {
      error_ = "not a lyrics library: " + error_;
      return false;
    }
  }
  if (!SetUpUploads()) {
    error_ = "not a lyrics library: " + error_;
    return false;
  }
  return true;
}

// `song` is cleared first, so it is empty after a miss or a failure. A missing song is not an
// error (SQLITE_DONE returns true). The keys are bound as text, so an empty key matches only an
// empty stored key.
bool SqliteConnection::FindByKeys(const std::string& artist_key, const std::string& title_key,
                                  std::optional<LibrarySong>* song) {
  song->reset();
  sqlite3_stmt* s = Prepare(kFindExact);
  if (s == nullptr) return false;
  BindText(s, 1, artist_key);
  BindText(s, 2, title_key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    *song = SongColumns(s, 0);
    (*song)->lyrics = ColumnText(s, 5);
  }
  sqlite3_reset(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail();
}

// Each row keeps the kind it came from; the rows come in the order of the four kinds in
// kCandidates.
bool SqliteConnection::Candidates(const CandidateQuery& query, std::vector<CandidateRow>* rows) {
  rows->clear();
  sqlite3_stmt* s = Prepare(kCandidates);
  if (s == nullptr) return false;
  BindKey(s, 1, query.title_key);
  BindKey(s, 2, query.artist_key);
  BindKey(s, 3, query.title_from);
  // Without a lower bound the range kind is off, whatever the upper bound. With "abc" to "abd",
  // only title keys that begin with "abc" fall in the range.
  BindKey(s, 4, query.title_from.empty() ? std::string() : query.title_to);
  BindKey(s, 5, query.artist_from);
  BindKey(s, 6, query.artist_from.empty() ? std::string() : query.artist_to);
  BindLimit(s, 7, query.per_kind);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    CandidateRow row;
    row.kind = sqlite3_column_int(s, 0);
    row.row.song = SongColumns(s, 1);
    row.row.artist_key = ColumnText(s, 6);
    row.row.title_key = ColumnText(s, 7);
    rows->push_back(std::move(row));
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE || Fail();
}

// The indexed statement is chosen when at least one key has three characters or more, and its
// instr conditions still apply to both keys. kSearch has no ?4, so the index query is bound only
// for the indexed statement.
bool SqliteConnection::SearchKeys(const std::string& artist_key, const std::string& title_key, size_t limit,
                                  std::vector<LibrarySong>* songs) {
  songs->clear();
  const std::string index_query = IndexQuery(artist_key, title_key);
  sqlite3_stmt* s = Prepare(index_query.empty() ? kSearch : kSearchIndexed);
  if (s == nullptr) return false;
  BindText(s, 1, artist_key);
  BindText(s, 2, title_key);
  BindLimit(s, 3, limit);
  if (!index_query.empty()) BindText(s, 4, index_query);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) songs->push_back(SongColumns(s, 0));
  sqlite3_reset(s);
  return rc == SQLITE_DONE || Fail();
}

// Each song comes with its lyrics and its keys, which is what InsertSongs takes back.
bool SqliteConnection::SongsAfter(int64_t after_id, size_t limit, std::vector<KeyedSong>* songs) {
  songs->clear();
  sqlite3_stmt* s = Prepare(kSongsAfter);
  if (s == nullptr) return false;
  sqlite3_bind_int64(s, 1, after_id);
  BindLimit(s, 2, limit);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    KeyedSong song;
    song.song = SongColumns(s, 0);
    song.song.lyrics = ColumnText(s, 5);
    song.artist_key = ColumnText(s, 6);
    song.title_key = ColumnText(s, 7);
    songs->push_back(std::move(song));
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE || Fail();
}

// Single turns an empty result into a failure; a count always yields one row.
bool SqliteConnection::SongCount(int64_t* count) { return Single(Prepare(kSongCount), count); }

// `value` stays empty when the key has no entry, and that case still returns true.
bool SqliteConnection::ReadMeta(const std::string& key, std::optional<std::string>* value) {
  value->reset();
  sqlite3_stmt* s = Prepare(kReadMeta);
  if (s == nullptr) return false;
  BindText(s, 1, key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) *value = ColumnText(s, 0);
  sqlite3_reset(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail();
}

// A plain BEGIN takes no lock until the first read. BEGIN IMMEDIATE takes the write lock at once,
// so a second writer waits (up to the busy timeout) or fails at Begin and not halfway through its
// writes.
bool SqliteConnection::Begin(Transaction kind) {
  return Exec(kind == Transaction::kRead ? "BEGIN" : "BEGIN IMMEDIATE");
}

bool SqliteConnection::Commit() { return Exec("COMMIT"); }

// The result is ignored and error_ keeps the message of the failure that led here.
void SqliteConnection::Rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

// `id` is empty when no song has the pair of keys; that case still returns true.
bool SqliteConnection::SongId(const std::string& artist_key, const std::string& title_key,
                              std::optional<int64_t>* id) {
  id->reset();
  sqlite3_stmt* s = Prepare(kFindId);
  if (s == nullptr) return false;
  BindText(s, 1, artist_key);
  BindText(s, 2, title_key);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) *id = sqlite3_column_int64(s, 0);
  sqlite3_reset(s);
  return rc == SQLITE_ROW || rc == SQLITE_DONE || Fail();
}

// An id of 0 means no id: the parameter stays NULL. A pair of keys that is already stored violates
// songs_by_artist, so the insert fails.
bool SqliteConnection::InsertSong(const KeyedSong& song) {
  sqlite3_stmt* s = Prepare(kInsertSong);
  if (s == nullptr) return false;
  // A NULL id makes SQLite take one more than the largest.
  if (song.song.id != 0) sqlite3_bind_int64(s, 1, song.song.id);
  BindText(s, 2, song.song.artist);
  BindText(s, 3, song.song.title);
  BindText(s, 4, song.song.album);
  sqlite3_bind_int(s, 5, song.song.play_time_s);
  BindText(s, 6, song.song.lyrics);
  BindText(s, 7, song.artist_key);
  BindText(s, 8, song.title_key);
  return Run(s);
}

// Only the stored texts, play time and lyrics change; the song keeps its keys and its place in the
// trigram index.
bool SqliteConnection::UpdateSong(int64_t id, const LibrarySong& song) {
  sqlite3_stmt* s = Prepare(kUpdateSong);
  if (s == nullptr) return false;
  BindText(s, 1, song.artist);
  BindText(s, 2, song.title);
  BindText(s, 3, song.album);
  sqlite3_bind_int(s, 4, song.play_time_s);
  BindText(s, 5, song.lyrics);
  sqlite3_bind_int64(s, 6, id);
  return Run(s);
}

// std::all_of stops at the first failed insert; songs inserted before it remain unless the caller
// rolls back its transaction.
bool SqliteConnection::InsertSongs(const std::vector<KeyedSong>& songs) {
  return std::all_of(songs.begin(), songs.end(), [this](const KeyedSong& s) { return InsertSong(s); });
}

// Overwrites any earlier value of the key.
bool SqliteConnection::WriteMeta(const std::string& key, const std::string& value) {
  sqlite3_stmt* s = Prepare(kWriteMeta);
  if (s == nullptr) return false;
  BindText(s, 1, key);
  BindText(s, 2, value);
  return Run(s);
}

namespace {

// The bytes of the texts of `row` (an upload): what the uploads' share of
// the library is counted in.
std::string TextBytesOf(const std::string& row) {
  // The CAST to BLOB makes length count bytes, not characters. The id and received columns are not
  // counted. For "new", the result is (length(CAST(new.remote AS BLOB)) + … +
  // length(CAST(new.contents AS BLOB))).
  std::string sum;
  for (const char* column : {"remote", "filename", "singer", "title", "fac_id", "mptime", "contents"}) {
    if (!sum.empty()) sum += " + ";
    sum += "length(CAST(" + row + "." + column + " AS BLOB))";
  }
  return "(" + sum + ")";
}

// Triggers keep the count in the meta table; a library made before it was
// kept is counted once.
std::string UploadBytesSchema() {
  // The insert trigger makes the meta entry if it is missing and otherwise adds to it. The delete
  // trigger subtracts the removed row's bytes, and the update trigger subtracts the old bytes and
  // adds the new ones. The final statement fills in the sum of the existing uploads only when the
  // entry does not exist yet, so later runs of SetUp do not count the uploads twice.
  return "CREATE TRIGGER IF NOT EXISTS uploads_bytes_insert AFTER INSERT ON uploads BEGIN"
         " INSERT INTO meta(key, value) VALUES('upload_bytes', " +
         TextBytesOf("new") +
         ")"
         " ON CONFLICT(key) DO UPDATE SET value = value + excluded.value; END;"
         "CREATE TRIGGER IF NOT EXISTS uploads_bytes_delete AFTER DELETE ON uploads BEGIN"
         " UPDATE meta SET value = value - " +
         TextBytesOf("old") +
         " WHERE key = 'upload_bytes'; END;"
         "CREATE TRIGGER IF NOT EXISTS uploads_bytes_update AFTER UPDATE ON uploads BEGIN"
         " UPDATE meta SET value = value - " +
         TextBytesOf("old") + " + " + TextBytesOf("new") +
         " WHERE key = 'upload_bytes'; END;"
         "INSERT OR IGNORE INTO meta(key, value) SELECT 'upload_bytes', coalesce(sum(" +
         TextBytesOf("uploads") +
         "), 0) FROM uploads WHERE NOT EXISTS (SELECT 1 FROM meta WHERE key = 'upload_bytes');";
}

}  // namespace

// The trigger text is built anew on each call; IF NOT EXISTS makes a repeated run leave the
// triggers as they are.
bool SqliteConnection::SetUpUploads() {
  if (!Exec(UploadBytesSchema().c_str())) return false;
  for (const char* sql : {kInsertUpload, kUploadsAfter, kUploadCount, kUploadBytes}) {
    if (Prepare(sql) == nullptr) return false;
  }
  return true;
}

// An empty `received` is bound as NULL, so coalesce stores datetime('now'), the current UTC time
// as "YYYY-MM-DD HH:MM:SS".
bool SqliteConnection::InsertUpload(const LyricsUpload& upload) {
  sqlite3_stmt* s = Prepare(kInsertUpload);
  if (s == nullptr) return false;
  if (upload.id != 0) sqlite3_bind_int64(s, 1, upload.id);
  BindKey(s, 2, upload.received);
  BindText(s, 3, upload.remote);
  BindText(s, 4, upload.filename);
  BindText(s, 5, upload.singer);
  BindText(s, 6, upload.title);
  BindText(s, 7, upload.fac_id);
  BindText(s, 8, upload.mptime);
  BindText(s, 9, upload.contents);
  return Run(s);
}

// The uploads come in id order, with `received` as stored.
bool SqliteConnection::UploadsAfter(int64_t after_id, size_t limit, std::vector<LyricsUpload>* uploads) {
  uploads->clear();
  sqlite3_stmt* s = Prepare(kUploadsAfter);
  if (s == nullptr) return false;
  sqlite3_bind_int64(s, 1, after_id);
  BindLimit(s, 2, limit);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    LyricsUpload u;
    u.id = sqlite3_column_int64(s, 0);
    u.received = ColumnText(s, 1);
    u.remote = ColumnText(s, 2);
    u.filename = ColumnText(s, 3);
    u.singer = ColumnText(s, 4);
    u.title = ColumnText(s, 5);
    u.fac_id = ColumnText(s, 6);
    u.mptime = ColumnText(s, 7);
    u.contents = ColumnText(s, 8);
    uploads->push_back(std::move(u));
  }
  sqlite3_reset(s);
  return rc == SQLITE_DONE || Fail();
}

bool SqliteConnection::UploadCount(int64_t* count) { return Single(Prepare(kUploadCount), count); }

// This is the trigger-kept total of TextBytesOf, read without summing the uploads.
bool SqliteConnection::UploadBytes(int64_t* bytes) { return Single(Prepare(kUploadBytes), bytes); }

}  // namespace zef
