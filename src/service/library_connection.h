// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inside of LyricsLibrary, shared by the files that implement it.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "service/lyrics_library.h"

namespace zef {

// One SQLite connection to the library, with the statements it prepared
// kept for reuse.
struct LibraryConnection {
  sqlite3* db = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements;

  ~LibraryConnection() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }

  // A cached prepared statement, reset and cleared for a new use; nullptr
  // when it cannot be prepared.
  sqlite3_stmt* Prepare(const char* sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) {
      sqlite3_reset(it->second);
      sqlite3_clear_bindings(it->second);
      return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      return nullptr;
    statements.emplace(sql, stmt);
    return stmt;
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
};

inline void BindText(sqlite3_stmt* s, int i, std::string_view text) {
  sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

inline std::string ColumnText(sqlite3_stmt* s, int i) {
  const unsigned char* text = sqlite3_column_text(s, i);
  return text == nullptr ? std::string()
                         : std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, i));
}

// The single integer a statement gives, or -1.
inline int64_t ColumnCount(sqlite3_stmt* s) {
  if (s == nullptr) return -1;
  int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_reset(s);
  return n;
}

// Sets up the uploads' byte count (lyrics_library_uploads.cpp) and
// prepares their statements; false when one does not compile against the
// tables found.
bool PrepareUploads(LibraryConnection& c);

// A connection taken from the pool for one call, returned when the call ends.
class LyricsLibrary::Lease {
 public:
  explicit Lease(LyricsLibrary& library) : library_(library) {
    {
      std::lock_guard<std::mutex> guard(library_.pool_lock_);
      if (!library_.idle_.empty()) {
        connection_ = std::move(library_.idle_.back());
        library_.idle_.pop_back();
      }
    }
    if (!connection_) connection_ = library_.OpenConnection(nullptr);
  }
  ~Lease() {
    if (!connection_) return;
    std::lock_guard<std::mutex> guard(library_.pool_lock_);
    library_.idle_.push_back(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  LibraryConnection* operator->() const { return connection_.get(); }
  explicit operator bool() const { return connection_ != nullptr; }

 private:
  LyricsLibrary& library_;
  std::unique_ptr<LibraryConnection> connection_;
};

}  // namespace zef
