// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_library.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "service/demo_library.h"
#include "service/library_connection.h"
#include "service/lrc_file.h"
#include "service/song_match.h"

namespace zef {

namespace {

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
constexpr const char* kHasKeyIndex = "SELECT 1 FROM sqlite_master WHERE name = 'song_keys'";

constexpr const char* kFindExact =
    "SELECT id, artist, title, album, play_time, lyrics FROM songs WHERE artist_key = ?1 AND title_key = ?2";
constexpr const char* kFindLike =
    "SELECT id, artist, title, album, play_time, artist_key, title_key FROM songs"
    " WHERE title_key = ?1 OR artist_key = ?2 OR (title_key >= ?3 AND title_key < ?4)"
    " OR (artist_key >= ?5 AND artist_key < ?6) LIMIT 500";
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
constexpr const char* kFindId = "SELECT id FROM songs WHERE artist_key = ?1 AND title_key = ?2";
constexpr const char* kInsertSong =
    "INSERT INTO songs(artist, title, album, play_time, lyrics, artist_key, title_key)"
    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kUpdateSong =
    "UPDATE songs SET artist = ?1, title = ?2, album = ?3, play_time = ?4, lyrics = ?5 WHERE id = ?6";
constexpr const char* kMapLibrary = "PRAGMA mmap_size = 268435456";  // 256 MiB
constexpr const char* kSongCount = "SELECT count(*) FROM songs";
constexpr const char* kSeeded = "SELECT value FROM meta WHERE key = 'seeded'";
constexpr const char* kMarkSeeded = "INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', '1')";

// The smallest text above every text that starts with `prefix` (keys are
// UTF-8; U+10FFFF is the largest character).
std::string PrefixEnd(const std::string& prefix) { return prefix + "\xF4\x8F\xBF\xBF"; }

// The first three characters of a UTF-8 key.
std::string KeyPrefix(const std::string& key) {
  size_t chars = 0;
  size_t i = 0;
  while (i < key.size() && chars < 3) {
    ++i;
    while (i < key.size() && (static_cast<unsigned char>(key[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return chars < 2 ? std::string() : key.substr(0, i);
}

// Binds a key, or NULL (which equals nothing) for an empty one.
void BindKey(sqlite3_stmt* s, int i, const std::string& key) {
  if (key.empty()) {
    sqlite3_bind_null(s, i);
  } else {
    BindText(s, i, key);
  }
}

}  // namespace

LyricsLibrary::LyricsLibrary(std::string path) : path_(std::move(path)) {}

LyricsLibrary::~LyricsLibrary() = default;

std::unique_ptr<LibraryConnection> LyricsLibrary::OpenConnection(std::string* error) {
  auto c = std::make_unique<LibraryConnection>();
  int rc = sqlite3_open_v2(path_.c_str(), &c->db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (error != nullptr) *error = c->db != nullptr ? sqlite3_errmsg(c->db) : "cannot open the database";
    return nullptr;
  }
  sqlite3_busy_timeout(c->db, 5000);
  c->Exec("PRAGMA synchronous = NORMAL");
  // Reads through a memory map instead of a read call per page: lyrics
  // queries touch pages all over a large library.
  c->Exec(kMapLibrary);
  return c;
}

std::unique_ptr<LyricsLibrary> LyricsLibrary::Open(const std::string& path, std::string* error,
                                                   bool seed_demo) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  std::unique_ptr<LyricsLibrary> library(new LyricsLibrary(path));
  std::unique_ptr<LibraryConnection> c = library->OpenConnection(error);
  if (!c) return nullptr;
  auto fail = [&](const std::string& why) -> std::unique_ptr<LyricsLibrary> {
    if (error != nullptr) *error = why + ": " + sqlite3_errmsg(c->db);
    return nullptr;
  };
  if (!c->Exec("PRAGMA journal_mode = WAL") || !c->Exec(kSchema)) return fail("not a lyrics library");
  // Every statement must compile against the tables found: a database
  // with tables of the same names but other columns is refused here.
  bool indexed = false;
  if (sqlite3_stmt* has = c->Prepare(kHasKeyIndex); has != nullptr) indexed = sqlite3_step(has) == SQLITE_ROW;
  if (!indexed && !c->Exec(kKeyIndex)) return fail("cannot index the library");
  for (const char* sql : {kFindExact, kFindLike, kSearch, kSearchIndexed, kFindId, kInsertSong, kUpdateSong,
                          kSongCount, kSeeded, kMarkSeeded}) {
    if (c->Prepare(sql) == nullptr) return fail("not a lyrics library");
  }
  if (!PrepareUploads(*c)) return fail("not a lyrics library");
  bool seeded = false;
  if (sqlite3_stmt* s = c->Prepare(kSeeded); s != nullptr && sqlite3_step(s) == SQLITE_ROW) seeded = true;
  library->idle_.push_back(std::move(c));

  if (seed_demo && !seeded) {
    std::vector<LibrarySong> songs;
    for (const DemoLrcFile& f : DemoLrcFiles()) {
      if (std::optional<LibrarySong> song = ParseLrc(f.text, f.name, nullptr))
        songs.push_back(std::move(*song));
    }
    if (!library->PutSongs(songs)) {
      if (error != nullptr) *error = "cannot seed the library";
      return nullptr;
    }
    Lease lease(*library);
    if (sqlite3_stmt* s = lease->Prepare(kMarkSeeded); s != nullptr) sqlite3_step(s);
  }
  return library;
}

namespace {

LyricsLibrary::PutResult PutOne(sqlite3_stmt* find, sqlite3_stmt* insert, sqlite3_stmt* update,
                                const LibrarySong& song) {
  const std::string artist_key = MatchKey(song.artist);
  const std::string title_key = MatchKey(song.title);
  if (artist_key.empty() || title_key.empty()) return LyricsLibrary::PutResult::Failed;
  sqlite3_reset(find);
  BindText(find, 1, artist_key);
  BindText(find, 2, title_key);
  if (sqlite3_step(find) == SQLITE_ROW) {
    int64_t id = sqlite3_column_int64(find, 0);
    sqlite3_reset(find);
    sqlite3_reset(update);
    BindText(update, 1, song.artist);
    BindText(update, 2, song.title);
    BindText(update, 3, song.album);
    sqlite3_bind_int(update, 4, song.play_time_s);
    BindText(update, 5, song.lyrics);
    sqlite3_bind_int64(update, 6, id);
    bool ok = sqlite3_step(update) == SQLITE_DONE;
    sqlite3_reset(update);
    return ok ? LyricsLibrary::PutResult::Updated : LyricsLibrary::PutResult::Failed;
  }
  sqlite3_reset(find);
  sqlite3_reset(insert);
  BindText(insert, 1, song.artist);
  BindText(insert, 2, song.title);
  BindText(insert, 3, song.album);
  sqlite3_bind_int(insert, 4, song.play_time_s);
  BindText(insert, 5, song.lyrics);
  BindText(insert, 6, artist_key);
  BindText(insert, 7, title_key);
  bool ok = sqlite3_step(insert) == SQLITE_DONE;
  sqlite3_reset(insert);
  return ok ? LyricsLibrary::PutResult::Added : LyricsLibrary::PutResult::Failed;
}

}  // namespace

LyricsLibrary::PutResult LyricsLibrary::PutSong(const LibrarySong& song) {
  Lease c(*this);
  if (!c) return PutResult::Failed;
  sqlite3_stmt* find = c->Prepare(kFindId);
  sqlite3_stmt* insert = c->Prepare(kInsertSong);
  sqlite3_stmt* update = c->Prepare(kUpdateSong);
  if (find == nullptr || insert == nullptr || update == nullptr) return PutResult::Failed;
  if (!c->Exec("BEGIN IMMEDIATE")) return PutResult::Failed;
  PutResult result = PutOne(find, insert, update, song);
  if (result == PutResult::Failed || !c->Exec("COMMIT")) {
    c->Exec("ROLLBACK");
    return PutResult::Failed;
  }
  return result;
}

bool LyricsLibrary::PutSongs(const std::vector<LibrarySong>& songs) {
  Lease c(*this);
  if (!c) return false;
  sqlite3_stmt* find = c->Prepare(kFindId);
  sqlite3_stmt* insert = c->Prepare(kInsertSong);
  sqlite3_stmt* update = c->Prepare(kUpdateSong);
  if (find == nullptr || insert == nullptr || update == nullptr) return false;
  if (!c->Exec("BEGIN IMMEDIATE")) return false;
  for (const LibrarySong& song : songs) {
    if (PutOne(find, insert, update, song) == PutResult::Failed) {
      c->Exec("ROLLBACK");
      return false;
    }
  }
  if (!c->Exec("COMMIT")) {
    c->Exec("ROLLBACK");
    return false;
  }
  return true;
}

std::optional<LibrarySong> LyricsLibrary::FindExact(std::string_view artist, std::string_view title) {
  const std::string artist_key = MatchKey(artist);
  const std::string title_key = MatchKey(title);
  if (artist_key.empty() || title_key.empty()) return std::nullopt;
  Lease c(*this);
  if (!c) return std::nullopt;
  sqlite3_stmt* s = c->Prepare(kFindExact);
  if (s == nullptr) return std::nullopt;
  BindText(s, 1, artist_key);
  BindText(s, 2, title_key);
  std::optional<LibrarySong> out;
  if (sqlite3_step(s) == SQLITE_ROW) {
    out.emplace();
    out->id = sqlite3_column_int64(s, 0);
    out->artist = ColumnText(s, 1);
    out->title = ColumnText(s, 2);
    out->album = ColumnText(s, 3);
    out->play_time_s = sqlite3_column_int(s, 4);
    out->lyrics = ColumnText(s, 5);
  }
  sqlite3_reset(s);
  return out;
}

std::vector<ScoredSong> LyricsLibrary::FindCandidates(std::string_view artist, std::string_view title,
                                                      int min_score, size_t limit) {
  std::vector<ScoredSong> out;
  const std::string artist_key = MatchKey(artist);
  const std::string title_key = MatchKey(title);
  if (artist_key.empty() && title_key.empty()) return out;
  Lease c(*this);
  if (!c) return out;
  sqlite3_stmt* s = c->Prepare(kFindLike);
  if (s == nullptr) return out;
  const std::string title_prefix = KeyPrefix(title_key);
  const std::string artist_prefix = KeyPrefix(artist_key);
  BindKey(s, 1, title_key);
  BindKey(s, 2, artist_key);
  BindKey(s, 3, title_prefix);
  BindKey(s, 4, title_prefix.empty() ? title_prefix : PrefixEnd(title_prefix));
  BindKey(s, 5, artist_prefix);
  BindKey(s, 6, artist_prefix.empty() ? artist_prefix : PrefixEnd(artist_prefix));
  while (sqlite3_step(s) == SQLITE_ROW) {
    ScoredSong found;
    found.score = SongScore(artist_key, title_key, ColumnText(s, 5), ColumnText(s, 6));
    if (found.score < min_score) continue;
    found.song.id = sqlite3_column_int64(s, 0);
    found.song.artist = ColumnText(s, 1);
    found.song.title = ColumnText(s, 2);
    found.song.album = ColumnText(s, 3);
    found.song.play_time_s = sqlite3_column_int(s, 4);
    out.push_back(std::move(found));
  }
  sqlite3_reset(s);
  std::stable_sort(out.begin(), out.end(),
                   [](const ScoredSong& a, const ScoredSong& b) { return a.score > b.score; });
  if (out.size() > limit) out.resize(limit);
  return out;
}

namespace {

size_t CodePointCount(const std::string& utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// An index query for the keys that are long enough: each a quoted phrase
// (its quotes doubled) in its column. Empty when neither is.
std::string IndexQuery(const std::string& artist_key, const std::string& title_key) {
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

std::vector<LibrarySong> LyricsLibrary::Search(std::string_view artist, std::string_view title,
                                               size_t limit) {
  std::vector<LibrarySong> out;
  Lease c(*this);
  if (!c) return out;
  const std::string artist_key = MatchKey(artist);
  const std::string title_key = MatchKey(title);
  const std::string index_query = IndexQuery(artist_key, title_key);
  sqlite3_stmt* s = c->Prepare(index_query.empty() ? kSearch : kSearchIndexed);
  if (s == nullptr) return out;
  BindText(s, 1, artist_key);
  BindText(s, 2, title_key);
  sqlite3_bind_int64(s, 3, static_cast<int64_t>(std::min<size_t>(limit, 1000000)));
  if (!index_query.empty()) BindText(s, 4, index_query);
  while (sqlite3_step(s) == SQLITE_ROW) {
    LibrarySong song;
    song.id = sqlite3_column_int64(s, 0);
    song.artist = ColumnText(s, 1);
    song.title = ColumnText(s, 2);
    song.album = ColumnText(s, 3);
    song.play_time_s = sqlite3_column_int(s, 4);
    out.push_back(std::move(song));
  }
  sqlite3_reset(s);
  return out;
}

int64_t LyricsLibrary::SongCount() {
  Lease c(*this);
  return c ? ColumnCount(c->Prepare(kSongCount)) : -1;
}

}  // namespace zef
