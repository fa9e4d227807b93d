// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/postgres/postgres_database.h"

#include "service/postgres/connection_string.h"
#include "service/postgres/postgres_connection.h"
#include "service/postgres/postgres_link.h"

namespace zef {

// The URI is kept whole for connecting; only the redacted form serves as Name(), and the secrets
// taken from it are handed to each link so error texts can have them removed.
PostgresDatabase::PostgresDatabase(std::string uri, bool create)
    : uri_(std::move(uri)), name_(RedactedUri(uri_)), secrets_(SecretsOf(uri_)), create_(create) {}

// The pause is checked and set under lock_, but the connection itself is made outside it, so
// threads do not queue behind one slow attempt.
std::unique_ptr<LibraryConnection> PostgresDatabase::Connect(std::string* error) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (std::chrono::steady_clock::now() < retry_after_) {
      if (error != nullptr) *error = last_error_;
      return nullptr;
    }
  }
  std::string why;
  std::unique_ptr<PostgresLink> link =
      PostgresLink::Connect(uri_, secrets_, PostgresLink::kConnectTimeout, &why);
  if (!link) {
    std::lock_guard<std::mutex> guard(lock_);
    last_error_ = why;
    // Every caller within the next kRetryPause gets this same error without trying.
    retry_after_ = std::chrono::steady_clock::now() + kRetryPause;
    if (error != nullptr) *error = why;
    return nullptr;
  }
  return std::make_unique<PostgresConnection>(std::move(link), create_);
}

}  // namespace zef
