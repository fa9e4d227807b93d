// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zef {

// Connection strings of PostgreSQL databases, as zef-lyricsd takes them:
// URIs "postgresql://[user[:password]@][host][:port][/dbname][?param=value&...]"
// (also "postgres://"), read by libpq. A password may stand in the URI (as
// "user:password@" or as "password=" in its parameters); it is never shown.

// Whether `where` names a PostgreSQL database rather than a file.
bool IsPostgresUri(std::string_view where);

// The URI without its password, for people and logs.
std::string RedactedUri(std::string_view uri);

// The passwords a URI holds, as written and decoded; none for a URI
// without one.
std::vector<std::string> SecretsOf(std::string_view uri);

// `text` with every occurrence of each secret replaced by "***".
std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets);

}  // namespace zef
