// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "service/lyrics_answers.h"
#include "service/lyrics_library.h"

namespace zef {

// The lyrics service: an HTTP server (HttpServer) that gives the answers
// of LyricsAnswers over a library. It runs on threads of its own, in
// zef-lyricsd or inside another process on a loopback port.
//
// A connection holds a thread only while one of its requests is handled:
// idle kept connections and clients that send slowly wait without one, and
// the deadlines of ServiceSettings end them. Requests are bounded: the
// request line (8 KiB) and the head (16 KiB) by the server, query values by
// max_value_bytes, forms by max_form_bytes. A request that is refused gets
// an HTTP error; the server stays up. Stop does not wait for clients.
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
  // Stops serving and closes every connection at once.
  void Stop();

  bool Running() const;
  int Port() const;
  // Connections accepted and requests answered since construction.
  uint64_t ConnectionsAccepted() const;
  size_t OpenConnections() const;
  uint64_t RequestsAnswered() const;

  LyricsAnswers& Answers();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zef
