// SPDX-License-Identifier: GPL-3.0-or-later
// zef-lyricsd: the lyrics service, stand-alone.
//
//   zef-lyricsd [--db FILE] [--listen ADDR:PORT] [--uploads on|off] [--notice TEXT] [--codepage CP]
//   zef-lyricsd import [--db FILE] PATH...
//
// The library defaults to the user's one (the same the built-in service of
// zef uses); it is created and seeded with the demo songs when missing.
#include <signal.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "service/embedded_service.h"
#include "service/http_session.h"
#include "service/lrc_file.h"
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

std::unique_ptr<zef::LyricsLibrary> OpenLibrary(const std::string& path) {
  if (path.empty()) {
    std::fprintf(stderr, "zef-lyricsd: no library path (HOME is not set); give --db FILE\n");
    return nullptr;
  }
  std::string error;
  std::unique_ptr<zef::LyricsLibrary> library = zef::LyricsLibrary::Open(path, &error);
  if (!library) std::fprintf(stderr, "zef-lyricsd: %s: %s\n", path.c_str(), error.c_str());
  return library;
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
  std::unique_ptr<zef::LyricsLibrary> library = OpenLibrary(db);
  if (!library) return kExitFailure;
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
              library->Path().c_str(), zef::ServerUrl(host, bound).c_str());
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

bool IsLrc(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  return zef::EqualNoCase(ext, ".lrc");
}

int Import(const std::string& db, const std::vector<std::string>& paths) {
  std::unique_ptr<zef::LyricsLibrary> library = OpenLibrary(db);
  if (!library) return kExitFailure;
  std::vector<std::filesystem::path> files;
  bool failed = false;
  for (const std::string& p : paths) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && IsLrc(it->path())) files.push_back(it->path());
      }
      if (ec) {
        std::fprintf(stderr, "%s: %s\n", p.c_str(), ec.message().c_str());
        failed = true;
      }
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.emplace_back(p);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", p.c_str());
      failed = true;
    }
  }
  std::sort(files.begin(), files.end());
  int added = 0;
  int updated = 0;
  int skipped = 0;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<zef::LibrarySong> song;
    if (!in.bad() && bytes.size() <= 4 * zef::kMaxLyricsBytes) {
      song = zef::ParseLrc(bytes, file.filename().string(), &error);
    } else {
      error = in.bad() ? "cannot be read" : "too large for a lyrics file";
    }
    zef::LyricsLibrary::PutResult result =
        song ? library->PutSong(*song) : zef::LyricsLibrary::PutResult::Failed;
    if (song && result == zef::LyricsLibrary::PutResult::Failed) error = "the library cannot store it";
    switch (result) {
      case zef::LyricsLibrary::PutResult::Added:
        ++added;
        break;
      case zef::LyricsLibrary::PutResult::Updated:
        ++updated;
        break;
      case zef::LyricsLibrary::PutResult::Failed:
        ++skipped;
        failed = true;
        std::fprintf(stderr, "%s: skipped: %s\n", file.c_str(), error.c_str());
        break;
    }
  }
  std::printf("%d added, %d updated, %d skipped; %lld songs in %s\n", added, updated, skipped,
              static_cast<long long>(library->SongCount()), library->Path().c_str());
  return failed ? kExitFailure : kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zef-lyricsd: the lyrics service"};
  std::string db = zef::DefaultLibraryPath();
  std::string listen = "127.0.0.1:8390";
  std::string uploads = "on";
  zef::ServiceSettings settings;
  app.add_option("--db", db, "lyrics library (SQLite)")->capture_default_str();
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
  import->add_option("--db", db, "lyrics library (SQLite)");
  import->add_option("PATH", import_paths, ".lrc files or folders (searched recursively)")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }
  if (!zef::SetAnsiCodePage(settings.code_page)) {
    std::fprintf(stderr, "zef-lyricsd: unknown code page %s\n", settings.code_page.c_str());
    return kExitUsage;
  }
  if (import->parsed()) return Import(db, import_paths);
  settings.upload_enabled = uploads == "on";
  return Serve(db, listen, settings);
}
