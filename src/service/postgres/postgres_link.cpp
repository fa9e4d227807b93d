// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/postgres/postgres_link.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "service/postgres/connection_string.h"

namespace zef {

namespace {

using Clock = std::chrono::steady_clock;

// COPY data goes to libpq in pieces of at most this many bytes, so each length fits the int that
// PQputCopyData takes.
constexpr size_t kCopyChunk = 64 * 1024;

// libpq's messages end with a line break and may span lines.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::replace(text.begin(), text.end(), '\n', ' ');
  // Trailing line breaks and blanks are cut first so they do not turn into trailing blanks; a
  // message with nothing left is replaced by a fixed text.
  return text.empty() ? std::string("the database failed") : text;
}

// Notices ("table exists, skipping") are no business of the service's log.
void DropNotice(void*, const char*) {}

// Waits on `fd` for `events` until `deadline`; false when it passes first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    // Each poll waits at most 1000 s so the millisecond count fits poll's int; the loop goes on
    // until the deadline.
    int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000 * 1000)));
    if (n > 0) return true;
    // An interrupted poll is retried with the time that is left; other poll errors are left to the
    // libpq call that follows.
    if (n < 0 && errno != EINTR) return true;  // libpq finds out what is wrong
  }
}

}  // namespace

std::unique_ptr<PostgresLink> PostgresLink::Connect(const std::string& conninfo,
                                                    const std::vector<std::string>& secrets, Duration timeout,
                                                    std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PostgresLink> {
    if (error != nullptr) *error = WithoutSecrets(OneLine(why), secrets);
    return nullptr;
  };
  // Values of the connection string take the place of those before it;
  // the encoding after it is always UTF-8.
  const char* const keys[] = {"fallback_application_name", "dbname", "client_encoding", nullptr};
  // With expand_dbname set (the 1 below), libpq parses the dbname value as a whole connection
  // string, so its settings apply, while client_encoding, listed after it, wins over any it holds.
  const char* const values[] = {"zef-lyricsd", conninfo.c_str(), "UTF8", nullptr};
  PGconn* conn = PQconnectStartParams(keys, values, 1);
  if (conn == nullptr) return fail("out of memory");
  std::unique_ptr<PostgresLink> link(new PostgresLink(conn, secrets));
  PQsetNoticeProcessor(conn, DropNotice, nullptr);
  const auto deadline = Clock::now() + timeout;
  // A new connection first waits for the socket to become writable, as libpq's polling protocol
  // asks; each PQconnectPoll then tells which way to wait next.
  PostgresPollingStatusType status = PGRES_POLLING_WRITING;
  while (status != PGRES_POLLING_OK) {
    if (status == PGRES_POLLING_FAILED || PQstatus(conn) == CONNECTION_BAD) return fail(PQerrorMessage(conn));
    const short events = status == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    if (!WaitFor(PQsocket(conn), events, deadline)) return fail("the database did not answer in time");
    status = PQconnectPoll(conn);
  }
  // The link becomes non-blocking only after connecting, so every later send and flush returns at
  // once and all waiting goes through poll.
  if (PQsetnonblocking(conn, 1) != 0) return fail(PQerrorMessage(conn));
  if (!link->SetStatementTimeout(kStatementTimeout)) return fail(link->error_);
  return link;
}

PostgresLink::PostgresLink(PGconn* conn, std::vector<std::string> secrets)
    : conn_(conn), secrets_(std::move(secrets)) {}

PostgresLink::~PostgresLink() { PQfinish(conn_); }

PgResult PostgresLink::Fail(const std::string& why) {
  // An empty `why` takes libpq's own message; passwords are removed after the text is made one
  // line.
  error_ = WithoutSecrets(OneLine(why.empty() ? std::string(PQerrorMessage(conn_)) : why), secrets_);
  if (PQstatus(conn_) == CONNECTION_BAD) broken_ = true;
  return nullptr;
}

void PostgresLink::Break(const std::string& why) {
  Fail(why);
  broken_ = true;
}

bool PostgresLink::Wait(bool write, Clock::time_point deadline) {
  return WaitFor(PQsocket(conn_), static_cast<short>(POLLIN | (write ? POLLOUT : 0)), deadline);
}

bool PostgresLink::Flush(Clock::time_point deadline) {
  for (;;) {
    const int rc = PQflush(conn_);
    // PQflush returns 1 while data is still queued; the loop waits and reads input too, since the
    // server may not take more until its own output is read.
    if (rc == 0) return true;
    if (rc < 0) {
      Fail();
      return false;
    }
    if (!Wait(true, deadline)) {
      Break("the database did not take the query in time");
      return false;
    }
    if (!PQconsumeInput(conn_)) {
      Fail();
      return false;
    }
  }
}

PgResult PostgresLink::Finish(Clock::time_point deadline, bool copy_in, const std::string* data) {
  if (!Flush(deadline)) return nullptr;
  PgResult last;
  std::string failure;
  for (;;) {
    while (PQisBusy(conn_)) {
      if (!Wait(false, deadline)) {
        Break("the database did not answer in time");
        return nullptr;
      }
      if (!PQconsumeInput(conn_)) return Fail();
    }
    PgResult r(PQgetResult(conn_));
    // Results are drained until libpq returns none, which leaves the connection ready for the next
    // command; the last ordinary result is kept and the first error text wins.
    if (!r) break;
    const ExecStatusType status = PQresultStatus(r.get());
    if (status == PGRES_COPY_IN) {
      bool sent = copy_in && data != nullptr;
      for (size_t pos = 0; sent && pos < data->size();) {
        const size_t n = std::min(kCopyChunk, data->size() - pos);
        const int rc = PQputCopyData(conn_, data->data() + pos, static_cast<int>(n));
        if (rc < 0) return Fail();
        // A return of 0 means libpq's buffer is full on this non-blocking socket: flush and retry
        // the same piece without moving pos.
        if (rc == 0) {
          if (!Flush(deadline)) return nullptr;
          continue;
        }
        pos += n;
      }
      int rc;
      // Without data the copy is ended with an error message, so the server aborts the COPY and
      // its failure arrives as a later result.
      while ((rc = PQputCopyEnd(conn_, sent ? nullptr : "no data")) == 0) {
        if (!Flush(deadline)) return nullptr;
      }
      if (rc < 0 || !Flush(deadline)) return Fail();
      continue;
    }
    if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE) {
      if (failure.empty()) failure = PQresultErrorMessage(r.get());
      continue;
    }
    if (status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
      Break("unexpected copy from the database");
      return nullptr;
    }
    last = std::move(r);
  }
  // Once every result is read, a lost connection is reported first, then any statement error; only
  // then is the last ordinary result returned.
  if (PQstatus(conn_) == CONNECTION_BAD) return Fail(failure.empty() ? std::string() : failure);
  if (!failure.empty()) return Fail(failure);
  return last;
}

PgResult PostgresLink::Exec(const std::string& sql, Duration timeout) {
  // A broken link refuses every call without touching the connection; error_ keeps the message
  // that broke it.
  if (broken_) return nullptr;
  if (!PQsendQuery(conn_, sql.c_str())) return Fail();
  return Finish(Clock::now() + timeout);
}

PgResult PostgresLink::ExecPrepared(const std::string& name, const std::vector<const char*>& params,
                                    Duration timeout) {
  if (broken_) return nullptr;
  if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(params.size()), params.data(), nullptr,
                           nullptr, 0)) {
    return Fail();
  }
  return Finish(Clock::now() + timeout);
}

bool PostgresLink::Prepare(const std::string& name, const std::string& sql) {
  if (broken_) return false;
  if (!PQsendPrepare(conn_, name.c_str(), sql.c_str(), 0, nullptr)) return static_cast<bool>(Fail());
  return static_cast<bool>(Finish(Clock::now() + kStatementTimeout));
}

bool PostgresLink::CopyIn(const std::string& sql, const std::string& data, Duration timeout) {
  if (broken_) return false;
  if (!PQsendQuery(conn_, sql.c_str())) return static_cast<bool>(Fail());
  return static_cast<bool>(Finish(Clock::now() + timeout, true, &data));
}

bool PostgresLink::SetStatementTimeout(Duration timeout) {
  // With no unit, statement_timeout is read as milliseconds, which is Duration's count.
  return static_cast<bool>(Exec("SET statement_timeout = " + std::to_string(timeout.count())));
}

bool PostgresLink::Healthy() {
  if (broken_ || PQstatus(conn_) != CONNECTION_OK) return false;
  pollfd p{PQsocket(conn_), POLLIN, 0};
  // A readable socket on an idle connection means the server sent something unasked, such as a
  // shutdown notice or the end of the stream; consuming it updates the status.
  if (::poll(&p, 1, 0) > 0 && (!PQconsumeInput(conn_) || PQstatus(conn_) != CONNECTION_OK)) {
    Break(PQerrorMessage(conn_));
    return false;
  }
  // A connection left inside a transaction, or in a failed one, is not reported healthy.
  return PQtransactionStatus(conn_) == PQTRANS_IDLE;
}

bool PostgresLink::InTransaction() const {
  const PGTransactionStatusType status = PQtransactionStatus(conn_);
  // A failed transaction counts as open, since it still needs a rollback.
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

}  // namespace zef
