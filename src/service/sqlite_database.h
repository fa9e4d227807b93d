// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "service/library_database.h"

namespace zef {

// A lyrics library in one SQLite file (see SqliteConnection): the library
// of one household, and the built-in service's.
class SqliteDatabase : public LibraryDatabase {
 public:
  // With `create`, a missing file is made (and the folder it lies in);
  // without, a missing file cannot be connected to.
  explicit SqliteDatabase(std::string path, bool create = true);

  const std::string& Name() const override { return path_; }
  std::unique_ptr<LibraryConnection> Connect(std::string* error) override;

 private:
  std::string path_;
  bool create_;
};

}  // namespace zef
