// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zef {

// HTTP status codes the service's server gives by itself.
inline constexpr int kHttpStatusOk = 200;
inline constexpr int kHttpStatusBadRequest = 400;
inline constexpr int kHttpStatusTimeout = 408;
inline constexpr int kHttpStatusTooLarge = 413;
inline constexpr int kHttpStatusUriTooLong = 414;
inline constexpr int kHttpStatusExpectationFailed = 417;
inline constexpr int kHttpStatusHeadTooLarge = 431;
inline constexpr int kHttpStatusInternalError = 500;
inline constexpr int kHttpStatusNotImplemented = 501;
inline constexpr int kHttpStatusUnavailable = 503;
inline constexpr int kHttpStatusVersion = 505;

// The reason phrase of a status ("Not Found"); "Unknown" for others.
std::string_view HttpReason(int status);

// How much of a request the server reads before it refuses it.
struct HttpLimits {
  size_t request_line_bytes = 8192;  // past it: 414
  size_t head_bytes = 16384;         // request line, headers and chunk trailers; past it: 431
  size_t header_count = 100;         // past it: 431
  size_t body_bytes = 512 * 1024;    // the body, announced or chunked; past it: 413
};

// One request as read.
struct HttpRequest {
  std::string method;
  std::string target;  // as received (path and query, still encoded)
  int minor_version = 1;
  bool keep_alive = true;  // HTTP/1.1 unless "Connection: close"; HTTP/1.0 with "Connection: keep-alive"
  bool expect_continue = false;
  std::string body;
};

// Reads one HTTP/1.x request at a time from the bytes of a connection, as
// they arrive in pieces of any size. Lines end with LF or CR LF; empty lines
// before the request line are skipped.
//
// The body is framed by Content-Length or by chunked transfer coding, never
// by both: a request with both, with two different lengths, with a length
// that is not a plain decimal number, with a transfer coding other than
// "chunked" (501), or with chunked coding in HTTP/1.0 is refused, as is a
// header line folded onto the next or with blanks before its colon. Every
// refusal ends the connection after the answer.
class HttpRequestReader {
 public:
  enum class State { kHead, kBody, kDone, kRefused };

  explicit HttpRequestReader(HttpLimits limits = {}) : limits_(limits) {}

  // Takes bytes from the front of `data` up to the end of the current
  // request; returns how many it took (the rest belong to the next one).
  size_t Feed(const char* data, size_t size);

  State state() const { return state_; }
  // Whether any byte of the current request has arrived.
  bool Started() const { return seen_ > 0; }
  // The status to refuse the request with (state kRefused).
  int Refusal() const { return refusal_; }
  HttpRequest& Request() { return request_; }

  // Ready for the next request on the same connection.
  void Reset();

 private:
  enum class Body { kNone, kLength, kChunkSize, kChunkData, kChunkEnd, kTrailer };

  void Refuse(int status);
  // A complete line of the head (without its line end).
  void HeadLine(std::string_view line);
  void RequestLine(std::string_view line);
  void HeaderLine(std::string_view line);
  void EndOfHead();
  // A complete line of the chunked body's framing.
  void ChunkLine(std::string_view line);

  HttpLimits limits_;
  State state_ = State::kHead;
  Body body_ = Body::kNone;
  int refusal_ = 0;
  size_t seen_ = 0;       // bytes of this request
  size_t head_seen_ = 0;  // bytes of its head and trailers
  size_t headers_ = 0;
  std::string line_;  // the line being collected
  bool have_request_line_ = false;
  bool have_length_ = false;
  uint64_t length_ = 0;
  bool transfer_coding_ = false;
  bool chunked_ = false;
  bool connection_close_ = false;
  bool connection_keep_alive_ = false;
  uint64_t left_ = 0;  // bytes of the body (or of the current chunk) still to come
  HttpRequest request_;
};

}  // namespace zef
