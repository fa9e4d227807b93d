// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/postgres/library_location.h"

#include "service/postgres/connection_string.h"
#include "service/postgres/postgres_database.h"
#include "service/sqlite_database.h"

namespace zef {

// Only IsPostgresUri decides: any other text, keyword text that libpq rejects included, is opened
// as an SQLite path.
std::unique_ptr<LibraryDatabase> LibraryDatabaseAt(const std::string& where, bool create) {
  if (IsPostgresUri(where)) return std::make_unique<PostgresDatabase>(where, create);
  return std::make_unique<SqliteDatabase>(where, create);
}

// The database is built first and handed to LyricsLibrary::Open along with the caller's error
// pointer and demo flag.
std::unique_ptr<LyricsLibrary> OpenLibraryAt(const std::string& where, std::string* error, bool seed_demo,
                                             bool create) {
  return LyricsLibrary::Open(LibraryDatabaseAt(where, create), error, seed_demo);
}

}  // namespace zef
