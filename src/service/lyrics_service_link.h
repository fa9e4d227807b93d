// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "service/embedded_service.h"

namespace zef {

// The program's way to the lyrics service: Connect points the process-wide
// transport (Transport()) at the configured host, or, for the built-in
// host, starts the built-in service over the user's library in this
// process and points the transport there. The link holds the built-in
// service while it lives; going away closes the transport first (so the
// service does not wait for the connection to idle out), then stops it.
class LyricsServiceLink {
 public:
  LyricsServiceLink() = default;
  ~LyricsServiceLink() { Close(); }
  LyricsServiceLink(const LyricsServiceLink&) = delete;
  LyricsServiceLink& operator=(const LyricsServiceLink&) = delete;

  // `host` is HOST[:PORT] or the built-in host (empty or
  // kBuiltInServiceHost); `library_path` the built-in service's library.
  // False, with `error` set, when the built-in service cannot start.
  bool Connect(const std::string& host, std::string& error, ServiceSettings settings = {},
               const std::string& library_path = DefaultLibraryPath());
  void Close();

  bool BuiltIn() const { return embedded_ != nullptr; }
  // The server name the transport uses ("127.0.0.1:PORT" for the built-in
  // service); empty before Connect.
  const std::string& ServerName() const { return server_; }

 private:
  std::unique_ptr<EmbeddedService> embedded_;
  std::string server_;
};

}  // namespace zef
