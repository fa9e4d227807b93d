// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace zef {

// Result codes of HttpSession::Get (and HttpGet).
enum TransportResult : int {
  kHttpOk = 0,            // answer received (possibly empty)
  kHttpOpenError = 4,     // the session cannot be opened
  kHttpConnectError = 5,  // no server name, or no connection can be made to it
  kHttpRequestError = 6,  // the request cannot be formed
  kHttpSendError = 15,    // sending or receiving failed, timed out or was refused
};

// The transport of every lyrics service query: HTTP GETs over one session
// and one reused connection that live for the whole run (libcurl: one easy
// handle holds the connection; it is replaced only by SwitchServer).
//
// Servers by index: 0 is the service host, 1 and 2 the fallback addresses;
// any other index gives an empty name, with which Get fails with code 5. A
// name is "host", "host:port" or "http://host[:port][/]".
//
// Get sends the request text (a path below the server root with its query,
// see EncodeQuery), reads the answer, converts it from UTF-8 to the ANSI
// code page (characters the code page lacks become its default character)
// and unwraps it: the text up to and including the first ">" is the head;
// one CR and then one LF after it are skipped; the rest is the answer. An
// answer without ">" is empty. The answer ends at its first zero byte and is
// cut at a character boundary to at most capacity - 1 bytes (room for the
// terminator of a caller's buffer of `capacity` bytes); raw answers longer
// than needed for that are not read past 4 * capacity + 64 KiB.
//
// Where a platform HTTP layer would say nothing but fail on the next read,
// this one reports: a status other than 200, an answer that ends before its
// announced length (the server closed mid-answer) and a time-out all give
// code 15 with an empty answer. After any failure the session and the
// connection stay usable for the next request. LastFailure tells what
// happened, in words a user can act on: "no answer from
// http://host:8390/ within 30 s", "the service answered with HTTP status
// 500", "the service redirects to URL (HTTP status 302), which is not
// followed", "the connection was closed after 16 of 100 bytes of the
// answer", "no connection to http://[::1]:8390/: connection refused".
//
// The session locks around each call, so one session may be shared by
// threads; the flows of the program never overlap anyway.
class HttpSession {
 public:
  static constexpr size_t kServerCount = 3;
  static constexpr std::string_view kAgent = "RODEZODO";

  explicit HttpSession(std::array<std::string, kServerCount> servers = {});
  ~HttpSession();
  HttpSession(const HttpSession&) = delete;
  HttpSession& operator=(const HttpSession&) = delete;

  // Replaces the server names; the connection is closed and the index
  // returns to 0.
  void SetServers(std::array<std::string, kServerCount> servers);
  // Time limits of the next requests: making the connection, and the whole
  // request. Defaults 10 s and 30 s.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

  TransportResult Get(std::string_view request, std::string& answer, size_t capacity);
  // The same into a caller's buffer: `answer[0]` is cleared first, and at
  // most `capacity` bytes, the terminator included, are ever written.
  TransportResult Get(std::string_view request, char* answer, size_t capacity);

  // Closes and forgets the connection and moves to the next server.
  void SwitchServer();
  // Closes the connection and the session (at exit; a later Get opens them
  // again).
  void Close();

  int ServerIndex() const;
  // The current server name; empty past index 2. At most 259 bytes (longer
  // names count as empty).
  std::string ServerName() const;
  // What went wrong in the last Get; empty when it succeeded.
  std::string LastFailure() const;
  // TCP connections made so far by this session (each reused request adds
  // none).
  long ConnectionsMade() const;

 private:
  std::string NameLocked() const;

  mutable std::mutex lock_;
  std::array<std::string, kServerCount> servers_;
  int index_ = 0;
  bool session_open_ = false;
  void* connection_ = nullptr;  // CURL*
  std::chrono::milliseconds connect_timeout_{10000};
  std::chrono::milliseconds total_timeout_{30000};
  long connections_ = 0;
  std::string failure_;
};

// The process-wide transport and its three operations.
HttpSession& Transport();
TransportResult HttpGet(std::string_view request, std::string& answer, size_t capacity);
TransportResult HttpGet(std::string_view request, char* answer, size_t capacity);
void SwitchServer();
void CloseTransport();

// The base URL of a server name ("host", "host:port", "[ipv6]:port", a bare
// IPv6 address, or a URL): "http://host:port/", an IPv6 address in
// brackets, ending with one "/".
std::string ServerUrl(std::string_view name);
// The same of a host and a port.
std::string ServerUrl(std::string_view host, int port);

// What Get makes of a raw answer body (UTF-8 as received): converted,
// unwrapped after its head and cut for a buffer of `capacity` bytes, as
// described above.
std::string UnwrapHttpAnswer(const std::string& raw, size_t capacity);

}  // namespace zef
