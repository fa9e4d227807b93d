// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "service/lyrics_answers.h"
#include "service/lyrics_library.h"

namespace zef {

// The lyrics service: an HTTP server (cpp-httplib) that gives the answers
// of LyricsAnswers over a library. It runs on a thread of its own, in
// zef-lyricsd or inside another process on a loopback port.
//
// Each accepted connection is served by one worker thread of a pool
// (ServiceSettings::threads) and kept for up to keep_alive_max_requests
// requests while it is not idle longer than keep_alive_timeout_s. Requests
// are bounded: the request line and headers by the HTTP library (8 KiB
// each), query values by max_value_bytes, forms by max_form_bytes; reads
// and writes time out. A request that is refused gets an HTTP error; the
// server stays up.
//
// Writing to a client that went away must not end the process: Start sets
// SIGPIPE to be ignored when it still has its default action.
class LyricsService {
 public:
  // Throws std::invalid_argument when the settings' code page is unknown.
  LyricsService(LyricsLibrary& library, ServiceSettings settings = {});
  ~LyricsService();
  LyricsService(const LyricsService&) = delete;
  LyricsService& operator=(const LyricsService&) = delete;

  // Binds to `host` and `port` (0: a free port chosen by the system) and
  // serves in the background. The port, or -1 when it cannot listen (or
  // runs already).
  int Start(const std::string& host, int port);
  // Stops serving and waits for the workers (connections still open are
  // served until they end or idle past the keep-alive time).
  void Stop();

  bool Running() const;
  int Port() const;
  // Connections accepted and requests answered since construction.
  uint64_t ConnectionsAccepted() const;
  uint64_t RequestsAnswered() const;

  LyricsAnswers& Answers();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zef
