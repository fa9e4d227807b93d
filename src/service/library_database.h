// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "service/library_connection.h"

namespace zef {

// The database a lyrics library lives in (an SQLite file, or a database
// server): it opens connections to it. Safe to use from several threads.
class LibraryDatabase {
 public:
  virtual ~LibraryDatabase() = default;

  // Where the library is, for people and logs: the file, or the server and
  // database without credentials.
  virtual const std::string& Name() const = 0;
  // A new connection; nullptr with `error` set (without credentials) when
  // the database cannot be reached.
  virtual std::unique_ptr<LibraryConnection> Connect(std::string* error) = 0;
};

}  // namespace zef
