// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "service/postgres/connection_string.h"
#include "service/postgres/library_location.h"
#include "support/postgres_server.h"
#include "support/temp_dir.h"

namespace zef::test {

// The databases a lyrics library can live in; the service's tests run over
// each (their names end in "/Sqlite" or "/Postgres").
enum class Backend { kSqlite, kPostgres };

struct BackendName {
  std::string operator()(const testing::TestParamInfo<Backend>& info) const {
    return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
  }
};

#define ZEF_INSTANTIATE_FOR_BACKENDS(suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(Backends, suite,                                                             \
                           testing::Values(zef::test::Backend::kSqlite, zef::test::Backend::kPostgres), \
                           zef::test::BackendName())

// Places for new libraries of one backend: files in a temporary folder, or
// new databases on the tests' PostgreSQL server (PostgresServer::Shared).
class LibraryPlaces {
 public:
  explicit LibraryPlaces(Backend backend) : backend_(backend) {}

  Backend backend() const { return backend_; }

  // Where a new library may be made (a file, or a URI with its password);
  // empty, with the test failed, when the server cannot give a database.
  std::string New() {
    if (backend_ == Backend::kSqlite) return dir.Path("lyrics-" + std::to_string(++count_) + ".sqlite");
    std::string error;
    PostgresServer* server = PostgresServer::Shared(&error);
    std::string uri = server != nullptr ? server->NewDatabase(&error) : std::string();
    if (uri.empty()) ADD_FAILURE() << "no PostgreSQL database for the test: " << error;
    return uri;
  }

  // Runs SQL directly on the library at `where`, as its owner would by hand.
  void Exec(const std::string& where, const std::string& sql) {
    if (!IsPostgresUri(where)) {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(where.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
      sqlite3_close(db);
      return;
    }
    std::string error;
    auto link = PostgresLink::Connect(where, {}, PostgresLink::kConnectTimeout, &error);
    ASSERT_TRUE(link) << error;
    EXPECT_TRUE(link->Exec(sql)) << link->LastError();
  }

  TempDir dir;

 private:
  Backend backend_;
  int count_ = 0;
};

}  // namespace zef::test
