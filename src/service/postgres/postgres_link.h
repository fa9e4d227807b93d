// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zef {

struct PgResultFree {
  void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultFree>;

// One libpq connection on which no call waits longer than its time limit:
// the socket is non-blocking, and the link waits on it with poll. A call
// that runs out of time, or finds the server gone, breaks the link: it is
// closed and never used again (the server cancels what it ran when it sees
// the connection closed, or by its statement_timeout, which the link sets).
//
// Error texts never hold the password of the connection string.
class PostgresLink {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kConnectTimeout{5000};
  static constexpr Duration kStatementTimeout{10000};

  // Connects with the URI (or any libpq connection string); nullptr with
  // `error` set when it fails or takes longer than `timeout`.
  static std::unique_ptr<PostgresLink> Connect(const std::string& conninfo,
                                               const std::vector<std::string>& secrets, Duration timeout,
                                               std::string* error);
  ~PostgresLink();
  PostgresLink(const PostgresLink&) = delete;
  PostgresLink& operator=(const PostgresLink&) = delete;

  // A query of one or more statements (no parameters); the result of the
  // last one, or nullptr when one fails.
  PgResult Exec(const std::string& sql, Duration timeout = kStatementTimeout);
  // A statement prepared under `name` (text parameters; nullptr is NULL).
  PgResult ExecPrepared(const std::string& name, const std::vector<const char*>& params,
                        Duration timeout = kStatementTimeout);
  bool Prepare(const std::string& name, const std::string& sql);
  // COPY ... FROM STDIN with `data` in COPY's text format.
  bool CopyIn(const std::string& sql, const std::string& data, Duration timeout = kStatementTimeout);
  // Sets the server's limit for each statement (0: none).
  bool SetStatementTimeout(Duration timeout);

  // Usable and outside any transaction; looks at the socket without
  // waiting (a server that shut down has closed it, or said so).
  bool Healthy();
  bool InTransaction() const;
  const std::string& LastError() const { return error_; }

 private:
  PostgresLink(PGconn* conn, std::vector<std::string> secrets);
  // Waits until the socket is readable (or also writable); false when the
  // deadline passes first.
  bool Wait(bool write, std::chrono::steady_clock::time_point deadline);
  // Sends what libpq holds; then gathers every result of the command.
  PgResult Finish(std::chrono::steady_clock::time_point deadline, bool copy_in = false,
                  const std::string* data = nullptr);
  bool Flush(std::chrono::steady_clock::time_point deadline);
  // Notes libpq's error (or `why`), breaking the link when the connection
  // is lost; returns nullptr.
  PgResult Fail(const std::string& why = {});
  void Break(const std::string& why);

  PGconn* conn_;
  std::vector<std::string> secrets_;
  bool broken_ = false;
  std::string error_;
};

}  // namespace zef
