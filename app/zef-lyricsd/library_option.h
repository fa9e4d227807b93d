// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "service/lyrics_library.h"

namespace zef::lyricsd {

// The environment variable that names the library when --db is not given.
inline constexpr const char* kLibraryVariable = "ZEF_LYRICSD_DB";

// The library named by --db-file: the first line of the file (without its
// line end); empty with `error` set when it cannot be read or is empty.
std::string ReadLibraryFile(const std::string& path, std::string* error);

// Overwrites, in the program's arguments, every password of the connection
// strings in `locations` with "*": what ps and /proc show of the process
// no longer holds them once this has run.
void HidePasswords(int argc, char** argv, const std::vector<std::string>& locations);

// Opens the library at `where` (a file or a PostgreSQL URI), saying why on
// stderr when it cannot; never shows a password.
std::unique_ptr<LyricsLibrary> OpenLibrary(const std::string& where, bool seed_demo = true,
                                           bool create = true);

}  // namespace zef::lyricsd
