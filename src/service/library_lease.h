// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The connection pool of LyricsLibrary, shared by the files that implement it.

#include <memory>
#include <mutex>
#include <string>

#include "service/library_database.h"
#include "service/lyrics_library.h"

namespace zef {

// A connection taken from the pool for one call (or a new one when none is
// idle), given back when the call ends, unless it broke.
class LyricsLibrary::Lease {
 public:
  explicit Lease(LyricsLibrary& library) : library_(library) {
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(library_.pool_lock_);
        if (library_.idle_.empty()) break;
        connection_ = std::move(library_.idle_.back());
        library_.idle_.pop_back();
      }
      if (connection_->Healthy()) {
        reused_ = true;
        return;
      }
      connection_.reset();
    }
    connection_ = library_.database_->Connect(&error_);
  }
  ~Lease() {
    if (!connection_ || !connection_->Healthy()) return;
    std::lock_guard<std::mutex> guard(library_.pool_lock_);
    library_.idle_.push_back(std::move(connection_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  LibraryConnection* operator->() const { return connection_.get(); }
  LibraryConnection& operator*() const { return *connection_; }
  explicit operator bool() const { return connection_ != nullptr; }
  // Whether the connection came from the pool.
  bool Reused() const { return reused_; }
  // Why there is no connection, or why the last call of it failed.
  const std::string& Error() const { return connection_ ? connection_->LastError() : error_; }

 private:
  LyricsLibrary& library_;
  std::unique_ptr<LibraryConnection> connection_;
  bool reused_ = false;
  std::string error_;
};

}  // namespace zef
