// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "service/library_database.h"
#include "service/lyrics_library.h"

namespace zef {

// Where zef-lyricsd keeps a library: an SQLite file by its path, or a
// PostgreSQL database by its URI (IsPostgresUri). With `create`, a missing
// file or library is made; without, it is an error.
std::unique_ptr<LibraryDatabase> LibraryDatabaseAt(const std::string& where, bool create = true);

// LyricsLibrary::Open over LibraryDatabaseAt.
std::unique_ptr<LyricsLibrary> OpenLibraryAt(const std::string& where, std::string* error,
                                             bool seed_demo = true, bool create = true);

}  // namespace zef
