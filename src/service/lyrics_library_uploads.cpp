// SPDX-License-Identifier: GPL-3.0-or-later
// The uploads of LyricsLibrary: the forms clients posted, and the count of
// the bytes they take.
#include "service/library_connection.h"

namespace zef {

namespace {

// The bytes of the texts of `row` (an upload): what the uploads' share of
// the library is counted in.
std::string TextBytesOf(const std::string& row) {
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

constexpr const char* kInsertUpload =
    "INSERT INTO uploads(received, remote, filename, singer, title, fac_id, mptime, contents)"
    " VALUES(datetime('now'), ?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kUploads =
    "SELECT id, received, remote, filename, singer, title, fac_id, mptime, contents FROM uploads ORDER BY id";
constexpr const char* kUploadCount = "SELECT count(*) FROM uploads";
constexpr const char* kUploadBytes =
    "SELECT coalesce((SELECT value FROM meta WHERE key = 'upload_bytes'), 0)";

int64_t TextBytes(const LyricsUpload& u) {
  return static_cast<int64_t>(u.remote.size() + u.filename.size() + u.singer.size() + u.title.size() +
                              u.fac_id.size() + u.mptime.size() + u.contents.size());
}

}  // namespace

bool PrepareUploads(LibraryConnection& c) {
  if (!c.Exec(UploadBytesSchema().c_str())) return false;
  for (const char* sql : {kInsertUpload, kUploads, kUploadCount, kUploadBytes}) {
    if (c.Prepare(sql) == nullptr) return false;
  }
  return true;
}

LyricsLibrary::UploadResult LyricsLibrary::AddUpload(const LyricsUpload& upload, int64_t max_total_bytes) {
  Lease c(*this);
  if (!c) return UploadResult::kFailed;
  sqlite3_stmt* bytes = c->Prepare(kUploadBytes);
  sqlite3_stmt* insert = c->Prepare(kInsertUpload);
  if (bytes == nullptr || insert == nullptr || !c->Exec("BEGIN IMMEDIATE")) return UploadResult::kFailed;
  const int64_t stored = ColumnCount(bytes);
  if (stored < 0 || stored + TextBytes(upload) > max_total_bytes) {
    c->Exec("ROLLBACK");
    return stored < 0 ? UploadResult::kFailed : UploadResult::kFull;
  }
  BindText(insert, 1, upload.remote);
  BindText(insert, 2, upload.filename);
  BindText(insert, 3, upload.singer);
  BindText(insert, 4, upload.title);
  BindText(insert, 5, upload.fac_id);
  BindText(insert, 6, upload.mptime);
  BindText(insert, 7, upload.contents);
  bool ok = sqlite3_step(insert) == SQLITE_DONE;
  sqlite3_reset(insert);
  if (!ok || !c->Exec("COMMIT")) {
    c->Exec("ROLLBACK");
    return UploadResult::kFailed;
  }
  return UploadResult::kStored;
}

std::vector<LyricsUpload> LyricsLibrary::Uploads() {
  std::vector<LyricsUpload> out;
  Lease c(*this);
  if (!c) return out;
  sqlite3_stmt* s = c->Prepare(kUploads);
  if (s == nullptr) return out;
  while (sqlite3_step(s) == SQLITE_ROW) {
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
    out.push_back(std::move(u));
  }
  sqlite3_reset(s);
  return out;
}

int64_t LyricsLibrary::UploadCount() {
  Lease c(*this);
  return c ? ColumnCount(c->Prepare(kUploadCount)) : -1;
}

int64_t LyricsLibrary::UploadBytes() {
  Lease c(*this);
  return c ? ColumnCount(c->Prepare(kUploadBytes)) : -1;
}

}  // namespace zef
