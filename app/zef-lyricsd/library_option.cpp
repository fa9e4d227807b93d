// SPDX-License-Identifier: GPL-3.0-or-later
#include "library_option.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "service/postgres/connection_string.h"
#include "service/postgres/library_location.h"

namespace zef::lyricsd {

// Only the first line is read. Trailing CRs and spaces are cut so that a file saved with CRLF line
// ends works; leading spaces stay. An unreadable file and a blank first line both give an empty
// result, each with its own message in `error`.
std::string ReadLibraryFile(const std::string& path, std::string* error) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) {
    *error = path + ": cannot be read";
    return {};
  }
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  if (line.empty()) *error = path + ": the first line names no library";
  return line;
}

// Every occurrence of each secret in argv[1] onward is overwritten in place with '*'. Repeats are
// handled by searching again just past each hit. Lengths are kept, so no argument moves.
void HidePasswords(int argc, char** argv, const std::vector<std::string>& locations) {
  for (const std::string& where : locations) {
    for (const std::string& secret : SecretsOf(where)) {
      for (int i = 1; i < argc; ++i) {
        for (char* hit = std::strstr(argv[i], secret.c_str()); hit != nullptr;
             hit = std::strstr(hit + secret.size(), secret.c_str())) {
          std::memset(hit, '*', secret.size());
        }
      }
    }
  }
}

std::unique_ptr<LyricsLibrary> OpenLibrary(const std::string& where, bool seed_demo, bool create) {
  if (where.empty()) {
    std::fprintf(stderr,
                 "zef-lyricsd: no library (HOME is not set); give --db FILE or --db postgresql://...\n");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<LyricsLibrary> library = OpenLibraryAt(where, &error, seed_demo, create);
  if (!library) {
    // A PostgreSQL URI is shown redacted, and the error text is passed through WithoutSecrets,
    // since a driver message may repeat the connection string.
    const std::string name = IsPostgresUri(where) ? RedactedUri(where) : where;
    std::fprintf(stderr, "zef-lyricsd: %s: %s\n", name.c_str(),
                 WithoutSecrets(error, SecretsOf(where)).c_str());
  }
  return library;
}

}  // namespace zef::lyricsd
