// SPDX-License-Identifier: GPL-3.0-or-later
// zef-lyricsd: the lyrics service, stand-alone.
//
//   zef-lyricsd [--db DB | --db-file FILE] [--listen ADDR:PORT] [--uploads on|off] [--notice TEXT]
//               [--codepage CP]
//   zef-lyricsd import [--db DB | --db-file FILE] PATH...
//   zef-lyricsd copy --from DB --to DB
//
// DB is an SQLite file or a PostgreSQL URI ("postgresql://..."); without
// --db, $ZEF_LYRICSD_DB names it, else the library is the user's one (the
// same the built-in service of zef uses). A library is created and seeded
// with the demo songs when missing.
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "library_commands.h"
#include "library_option.h"
#include "platform/code_page.h"
#include "service/embedded_service.h"
#include "service/http_session.h"
#include "service/lyrics_library.h"
#include "service/lyrics_service.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Open files the service asks for: enough for its connections
// (ServiceSettings::max_connections) and its library.
constexpr rlim_t kWantedDescriptors = 4096;

// Raises the limit of open files towards kWantedDescriptors, as far as the
// hard limit allows: the usual soft limit of 1024 would cap the
// connections the service keeps open.
void RaiseFileLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= kWantedDescriptors) return;
  files.rlim_cur =
      files.rlim_max == RLIM_INFINITY ? kWantedDescriptors : std::min(files.rlim_max, kWantedDescriptors);
  setrlimit(RLIMIT_NOFILE, &files);
}

// "ADDR:PORT", "[ADDR]:PORT" or ":PORT"; false when it is not of that form.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
  size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon + 1 >= listen.size() || colon + 6 < listen.size()) return false;
  host = listen.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "127.0.0.1";
  port = 0;
  for (char c : listen.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535;
}

int Serve(const std::string& db, const std::string& listen, const zef::ServiceSettings& settings) {
  std::string host;
  int port = 0;
  if (!SplitListen(listen, host, port)) {
    std::fprintf(stderr, "zef-lyricsd: --listen wants ADDR:PORT, not \"%s\"\n", listen.c_str());
    return kExitUsage;
  }
  std::unique_ptr<zef::LyricsLibrary> library = zef::lyricsd::OpenLibrary(db);
  if (!library) return kExitFailure;
  library->SetAvailabilityListener([](bool available, const std::string& why) {
    if (available) {
      std::fprintf(stderr, "zef-lyricsd: the library answers again\n");
    } else {
      std::fprintf(stderr, "zef-lyricsd: the library does not answer: %s\n", why.c_str());
    }
  });
  RaiseFileLimit();

  // The signals that end the service are taken by sigwait below; block
  // them before any thread starts, so that every thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  zef::LyricsService service(*library, settings);
  int bound = service.Start(host, port);
  if (bound <= 0) {
    std::fprintf(stderr, "zef-lyricsd: cannot listen on %s\n", listen.c_str());
    return kExitFailure;
  }
  std::printf("zef-lyricsd: %lld songs from %s on %s\n", static_cast<long long>(library->SongCount()),
              library->Name().c_str(), zef::ServerUrl(host, bound).c_str());
  std::fflush(stdout);

  int signal_number = 0;
  sigwait(&stop_signals, &signal_number);
  std::printf("zef-lyricsd: stopping (%llu connections, %llu requests)\n",
              static_cast<unsigned long long>(service.ConnectionsAccepted()),
              static_cast<unsigned long long>(service.RequestsAnswered()));
  std::fflush(stdout);
  service.Stop();
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zef-lyricsd: the lyrics service"};
  std::string db = zef::DefaultLibraryPath();
  std::string db_file;
  std::string listen = "127.0.0.1:8390";
  std::string uploads = "on";
  zef::ServiceSettings settings;
  const std::string db_help = "lyrics library: an SQLite file, or a PostgreSQL URI (postgresql://...)";
  const std::string db_file_help = "read the library's file or URI from the first line of this file";
  app.add_option("--db", db, db_help)->envname(zef::lyricsd::kLibraryVariable)->capture_default_str();
  app.add_option("--db-file", db_file, db_file_help);
  app.add_option("--listen", listen, "address and port to serve on (port 0: any free port)")
      ->capture_default_str();
  app.add_option("--uploads", uploads, "whether the service takes uploaded lyrics")
      ->check(CLI::IsMember({"on", "off"}))
      ->capture_default_str();
  app.add_option("--notice", settings.notice, "the notice text clients fetch at start-up")
      ->capture_default_str();
  app.add_option("--codepage", settings.code_page, "the clients' ANSI code page")->capture_default_str();

  std::vector<std::string> import_paths;
  CLI::App* import =
      app.add_subcommand("import", "load .lrc files ([ar:], [ti:], [al:], [length:]) into the library");
  import->add_option("--db", db, db_help)->envname(zef::lyricsd::kLibraryVariable);
  import->add_option("--db-file", db_file, db_file_help);
  import->add_option("PATH", import_paths, ".lrc files or folders (searched recursively)")->required();

  std::string from;
  std::string to;
  CLI::App* copy = app.add_subcommand(
      "copy",
      "copy a library (songs and uploads, as they are) into a new or empty one, e.g. SQLite to PostgreSQL");
  copy->add_option("--from", from, "the library to copy: an SQLite file or a PostgreSQL URI")->required();
  copy->add_option("--to", to, "the library to make: an SQLite file or a PostgreSQL URI")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }
  // Passwords given on the command line leave it at once.
  zef::lyricsd::HidePasswords(argc, argv, {db, from, to});
  if (!db_file.empty()) {
    std::string error;
    db = zef::lyricsd::ReadLibraryFile(db_file, &error);
    if (db.empty()) {
      std::fprintf(stderr, "zef-lyricsd: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  if (!zef::SetAnsiCodePage(settings.code_page)) {
    std::fprintf(stderr, "zef-lyricsd: unknown code page %s\n", settings.code_page.c_str());
    return kExitUsage;
  }
  if (import->parsed()) return zef::lyricsd::Import(db, import_paths);
  if (copy->parsed()) return zef::lyricsd::Copy(from, to);
  settings.upload_enabled = uploads == "on";
  return Serve(db, listen, settings);
}
