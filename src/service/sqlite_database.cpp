// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/sqlite_database.h"

#include <sqlite3.h>

#include <filesystem>

#include "service/sqlite_connection.h"

namespace zef {

// The connection is made later, in Connect; the constructor does not touch the file.
SqliteDatabase::SqliteDatabase(std::string path, bool create) : path_(std::move(path)), create_(create) {}

// Each call opens a new handle and gives its ownership to the SqliteConnection returned. The
// folder is created only with `create`; a failure there is ignored and shows up as a failed open.
// With NOMUTEX, each connection must be used by one thread at a time.
std::unique_ptr<LibraryConnection> SqliteDatabase::Connect(std::string* error) {
  if (create_) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create_ ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can return a handle even when it fails; the handle is read for its message
    // and then closed.
    if (error != nullptr) *error = db != nullptr ? sqlite3_errmsg(db) : "cannot open the database";
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::make_unique<SqliteConnection>(db);
}

}  // namespace zef
