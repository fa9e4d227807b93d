// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/library_database.h"

namespace zef {

// A lyrics library in a PostgreSQL database (see PostgresConnection), which
// any number of services, on any number of hosts, may share.
//
// When a connection cannot be made, the next attempts within kRetryPause
// fail at once with the same error: while the database is away, requests
// are answered at once instead of each waiting for the connection's time
// limit. Then the next attempt connects again.
class PostgresDatabase : public LibraryDatabase {
 public:
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  // `uri`: see IsPostgresUri. Without `create`, a database that holds no
  // lyrics library yet is not made one (SetUp fails).
  explicit PostgresDatabase(std::string uri, bool create = true);

  const std::string& Name() const override { return name_; }
  std::unique_ptr<LibraryConnection> Connect(std::string* error) override;

 private:
  const std::string uri_;
  const std::string name_;
  const std::vector<std::string> secrets_;
  const bool create_;
  std::mutex lock_;
  std::chrono::steady_clock::time_point retry_after_;
  std::string last_error_;
};

}  // namespace zef
