// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "service/lyrics_answers.h"
#include "service/lyrics_library.h"
#include "service/lyrics_service.h"

namespace zef {

// The built-in local lyrics service: the user's own library served on a
// loopback port from inside the running program. It is used when the
// configured service host is the built-in one (empty or kBuiltInServiceHost).

inline constexpr std::string_view kBuiltInServiceHost = "built-in";

bool IsBuiltInServiceHost(std::string_view host);

// The user's data folder: $XDG_DATA_HOME/zef/, else $HOME/.local/share/zef/
// (ending with "/"); empty when neither variable is set.
std::string UserDataFolder();
// The library file in it: "lyrics.sqlite".
std::string DefaultLibraryPath();

class EmbeddedService {
 public:
  EmbeddedService() = default;
  ~EmbeddedService();
  EmbeddedService(const EmbeddedService&) = delete;
  EmbeddedService& operator=(const EmbeddedService&) = delete;

  // Opens the library at `library_path` (created and seeded with the demo
  // songs on first use) and serves it on 127.0.0.1 on a free port. False
  // with `error` set when either fails.
  bool Start(const std::string& library_path, std::string* error, ServiceSettings settings = {});
  void Stop();

  // "127.0.0.1:PORT" while running, the server name for HttpSession.
  std::string HostPort() const;
  LyricsService* Service() { return service_.get(); }
  LyricsLibrary* Library() { return library_.get(); }

 private:
  std::unique_ptr<LyricsLibrary> library_;
  std::unique_ptr<LyricsService> service_;
};

}  // namespace zef
