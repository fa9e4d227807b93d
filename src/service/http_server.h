// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/http_request.h"

namespace zef {

// An answer of the server's handler.
struct HttpReply {
  int status = kHttpStatusOk;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
  std::string extra_headers;  // complete header lines ("Retry-After: 60\r\n")
};

struct HttpServerSettings {
  // Threads, each serving any number of connections; a connection costs a
  // thread only while its request is handled or its answer written.
  size_t threads = 2;
  HttpLimits limits;
  // From the connection's start, or from the first byte of a request on a
  // kept connection, until the end of the request's head.
  std::chrono::milliseconds head_timeout{10000};
  // From the end of the head until the end of the body.
  std::chrono::milliseconds body_timeout{20000};
  // A kept connection waiting for its next request.
  std::chrono::milliseconds idle_timeout{10000};
  // An answer the client does not take.
  std::chrono::milliseconds write_timeout{10000};
  // Open connections at most; past it the longest-idle kept connection is
  // closed for a new one, or the new one gets 503 when none is idle.
  size_t max_connections = 2048;
  size_t keep_alive_max_requests = 100000;
};

// A small HTTP/1.1 server over non-blocking sockets: each thread waits on
// its own epoll set for the listening socket (shared, woken one thread at a
// time) and for the connections it accepted. A connection that is idle, or
// that sends its request slowly, holds no thread: its deadlines (head, body,
// idle, write) are checked ten times a second, and one that passes them is
// answered 408 (when part of a request arrived) and closed. Requests are
// handled on the connection's thread, one at a time; kept connections and
// pipelined requests are served in order.
//
// Stop wakes every thread at once and closes every connection; it does not
// wait for clients.
class HttpServer {
 public:
  using Handler = std::function<void(HttpRequest& request, std::string_view remote, HttpReply& reply)>;

  HttpServer(Handler handler, HttpServerSettings settings);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds to `host` (a name or an IPv4 or IPv6 address, without brackets)
  // and `port` (0: a free port), and serves in the background. The port, or
  // -1 when it cannot listen or runs already.
  int Start(const std::string& host, int port);
  void Stop();

  bool Running() const { return running_; }
  uint64_t ConnectionsAccepted() const { return accepted_.load(); }
  uint64_t RequestsAnswered() const { return answered_.load(); }
  size_t OpenConnections() const { return open_.load(); }

 private:
  struct Connection;
  class Loop;

  Handler handler_;
  HttpServerSettings settings_;
  int listen_fd_ = -1;
  int stop_fd_ = -1;
  std::atomic<bool> running_{false};
  std::atomic<uint64_t> accepted_{0};
  std::atomic<uint64_t> answered_{0};
  std::atomic<size_t> open_{0};
  std::vector<std::unique_ptr<Loop>> loops_;
  std::vector<std::thread> threads_;
};

}  // namespace zef
