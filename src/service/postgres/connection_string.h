// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zef {

// Connection strings of PostgreSQL databases, as zef-lyricsd takes them:
// URIs "postgresql://[user[:password]@][host][:port][/dbname][?param=value&...]"
// (also "postgres://"), or libpq's keyword form ("host=h dbname=d ..."),
// read by libpq. A password may stand in either (as "user:password@" or as
// "password=" in the URI's parameters or among the keywords); it is never
// shown.

// Whether `where` names a PostgreSQL database rather than a file: a URI,
// or text that starts with "name=" and that libpq reads as the keyword
// form (every name one that libpq knows).
bool IsPostgresUri(std::string_view where);

// The URI (or keyword form) without its password, for people and logs.
std::string RedactedUri(std::string_view uri);

// The passwords a URI holds, as written and decoded; none for a URI
// without one.
std::vector<std::string> SecretsOf(std::string_view uri);

// `text` with every occurrence of each secret replaced by "***".
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace zef
