// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/http_request.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_text.h"

namespace zef {

namespace {

// Longest decimal length and hexadecimal chunk size read: enough for any
// body this server takes, far from overflowing.
constexpr size_t kMaxLengthDigits = 15;
// The longest line taken for a chunk size or a chunk's closing line.
constexpr size_t kMaxChunkLine = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c)) return true;
  // The check on '\0' is needed because strchr would also find the string's terminating null.
  return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// An empty string is not a token.
bool IsToken(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsTokenChar); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view HttpReason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 417:
      return "Expectation Failed";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    case 507:
      return "Insufficient Storage";
    default:
      return "Unknown";
  }
}

void HttpRequestReader::Reset() {
  // The limits are copied first because assigning a fresh reader overwrites *this. This clears all
  // parse state for the next request on a kept-alive connection.
  const HttpLimits limits = limits_;
  *this = HttpRequestReader(limits);
}

// A refused request never keeps the connection open. Feed stops because the state is no longer
// kHead or kBody.
void HttpRequestReader::Refuse(int status) {
  state_ = State::kRefused;
  refusal_ = status;
  request_.keep_alive = false;
}

// Returns the number of bytes consumed. It stops once the request is done or refused and leaves
// the rest, such as a pipelined next request, to the caller.
size_t HttpRequestReader::Feed(const char* data, size_t size) {
  size_t pos = 0;
  while (pos < size && (state_ == State::kHead || state_ == State::kBody)) {
    if (state_ == State::kBody && (body_ == Body::kLength || body_ == Body::kChunkData)) {
      // Takes whatever is smaller, the body still owed or the input left. left_ is 64-bit, so the
      // minimum is taken in uint64_t.
      size_t take = static_cast<size_t>(std::min<uint64_t>(left_, size - pos));
      request_.body.append(data + pos, take);
      pos += take;
      seen_ += take;
      left_ -= take;
      if (left_ == 0) {
        if (body_ == Body::kLength) {
          state_ = State::kDone;
        } else {
          // After a chunk's data, the empty line that closes the chunk must come next.
          body_ = Body::kChunkEnd;
        }
      }
      continue;
    }
    // A line of the head, or of the chunked framing.
    const char* end = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    // Takes up to and including the newline, or all that is left when there is none yet. A partial
    // line waits in line_ for the next Feed.
    size_t take = end != nullptr ? static_cast<size_t>(end - (data + pos)) + 1 : size - pos;
    line_.append(data + pos, take);
    pos += take;
    seen_ += take;
    // Head bytes and trailer bytes count together, so trailers share the head's limit.
    if (state_ == State::kHead || body_ == Body::kTrailer) head_seen_ += take;
    // The request line's limit is checked before its newline arrives, so an overlong line is
    // refused with 414 without waiting for the rest.
    if (state_ == State::kHead && !have_request_line_ && line_.size() > limits_.request_line_bytes) {
      Refuse(kHttpStatusUriTooLong);
      break;
    }
    if (head_seen_ > limits_.head_bytes) {
      Refuse(kHttpStatusHeadTooLarge);
      break;
    }
    // Chunk-size lines and chunk-closing lines are kept to kMaxChunkLine.
    if (state_ == State::kBody && line_.size() > kMaxChunkLine) {
      Refuse(kHttpStatusBadRequest);
      break;
    }
    if (end == nullptr) break;
    std::string_view line(line_);
    // Drops the '\n' and an optional '\r' before it, so a bare LF also ends a line.
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (state_ == State::kHead) {
      HeadLine(line);
    } else {
      ChunkLine(line);
    }
    line_.clear();
  }
  return pos;
}

void HttpRequestReader::HeadLine(std::string_view line) {
  if (!have_request_line_) {
    // Empty lines before a request are allowed (and not counted).
    if (line.empty()) {
      // The counters are reset, so blank lines before the request do not count against the limits.
      seen_ = 0;
      head_seen_ = 0;
      return;
    }
    RequestLine(line);
    return;
  }
  if (line.empty()) {
    EndOfHead();
    return;
  }
  HeaderLine(line);
}

void HttpRequestReader::RequestLine(std::string_view line) {
  have_request_line_ = true;
  size_t first = line.find(' ');
  size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  // The line must have exactly two spaces, giving method, target and version.
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
    Refuse(kHttpStatusBadRequest);
    return;
  }
  std::string_view method = line.substr(0, first);
  std::string_view target = line.substr(first + 1, second - first - 1);
  std::string_view version = line.substr(second + 1);
  // The absolute form ("http://host/path"), as a proxy may pass it on: the
  // path is what counts.
  for (std::string_view scheme : {"http://", "https://"}) {
    if (PrefixEqualNoCase(target, scheme, scheme.size())) {
      size_t slash = target.find('/', scheme.size());
      target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
      break;
    }
  }
  // The target must start with '/' and hold no control characters, spaces or DEL.
  bool target_ok = !target.empty() && target.front() == '/' &&
                   std::none_of(target.begin(), target.end(),
                                [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
  if (!IsToken(method) || !target_ok) {
    Refuse(kHttpStatusBadRequest);
    return;
  }
  // The version must be exactly "HTTP/d.d". A malformed one gets 400, while a well-formed one
  // other than 1.0 or 1.1, such as "HTTP/2.0", gets 505.
  if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' || !IsDigit(version[5]) ||
      !IsDigit(version[7])) {
    Refuse(kHttpStatusBadRequest);
    return;
  }
  if (version[5] != '1' || (version[7] != '0' && version[7] != '1')) {
    Refuse(kHttpStatusVersion);
    return;
  }
  request_.method = std::string(method);
  request_.target = std::string(target);
  request_.minor_version = version[7] - '0';
}

void HttpRequestReader::HeaderLine(std::string_view line) {
  // Headers are counted before they are parsed, so even bad lines count toward the limit.
  if (++headers_ > limits_.header_count) {
    Refuse(kHttpStatusHeadTooLarge);
    return;
  }
  size_t colon = line.find(':');
  // A folded line starts with a blank; a name may not end with one.
  if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
    Refuse(kHttpStatusBadRequest);
    return;
  }
  std::string_view name = line.substr(0, colon);
  std::string_view value = Trim(line.substr(colon + 1));
  if (EqualNoCase(name, "Content-Length")) {
    // Digits only and at most 15 of them, so the value stays below 10^15 and fits easily in
    // uint64_t.
    if (value.empty() || value.size() > kMaxLengthDigits ||
        !std::all_of(value.begin(), value.end(), IsDigit)) {
      Refuse(kHttpStatusBadRequest);
      return;
    }
    uint64_t length = 0;
    for (char c : value) length = length * 10 + static_cast<uint64_t>(c - '0');
    // A repeated Content-Length is accepted only when it has the same value.
    if (have_length_ && length != length_) {
      Refuse(kHttpStatusBadRequest);
      return;
    }
    have_length_ = true;
    length_ = length;
  } else if (EqualNoCase(name, "Transfer-Encoding")) {
    // Only a single "chunked" is understood; a second header, or a list,
    // is another coding.
    chunked_ = !transfer_coding_ && EqualNoCase(value, "chunked");
    transfer_coding_ = true;
  } else if (EqualNoCase(name, "Connection")) {
    size_t start = 0;
    // Using <= means an empty option after a trailing comma is still examined, and it matches
    // nothing.
    while (start <= value.size()) {
      size_t comma = value.find(',', start);
      std::string_view option =
          Trim(value.substr(start, comma == std::string_view::npos ? comma : comma - start));
      if (EqualNoCase(option, "close")) connection_close_ = true;
      if (EqualNoCase(option, "keep-alive")) connection_keep_alive_ = true;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else if (EqualNoCase(name, "Expect")) {
    // Any other expectation gets 417. With expect_continue set, the caller can answer 100 before
    // the body arrives.
    if (!EqualNoCase(value, "100-continue")) {
      Refuse(kHttpStatusExpectationFailed);
      return;
    }
    request_.expect_continue = true;
  }
}

void HttpRequestReader::EndOfHead() {
  const bool http10 = request_.minor_version == 0;
  // HTTP/1.0 keeps the connection open only when "keep-alive" is given without "close"; HTTP/1.1
  // keeps it open unless "close" is given.
  request_.keep_alive = http10 ? connection_keep_alive_ && !connection_close_ : !connection_close_;
  // A Transfer-Encoding is refused when it comes together with Content-Length, or in an HTTP/1.0
  // request.
  if (transfer_coding_ && (have_length_ || http10)) {
    Refuse(kHttpStatusBadRequest);
    return;
  }
  // A transfer coding other than a single "chunked" gets 501.
  if (transfer_coding_ && !chunked_) {
    Refuse(kHttpStatusNotImplemented);
    return;
  }
  if (chunked_) {
    state_ = State::kBody;
    body_ = Body::kChunkSize;
    return;
  }
  // The declared length is checked against the limit before any body byte is read, giving 413.
  if (length_ > limits_.body_bytes) {
    Refuse(kHttpStatusTooLarge);
    return;
  }
  // Neither chunked nor a nonzero length means the request has no body.
  if (length_ == 0) {
    state_ = State::kDone;
    return;
  }
  state_ = State::kBody;
  body_ = Body::kLength;
  left_ = length_;
}

void HttpRequestReader::ChunkLine(std::string_view line) {
  switch (body_) {
    case Body::kChunkSize: {
      // Chunk extensions after ";" are ignored.
      std::string_view digits = Trim(line.substr(0, line.find(';')));
      // At most 15 hex digits, so the size stays below 2^60 and fits in uint64_t.
      if (digits.empty() || digits.size() > kMaxLengthDigits) {
        Refuse(kHttpStatusBadRequest);
        return;
      }
      uint64_t size = 0;
      for (char c : digits) {
        int d = HexDigit(c);
        if (d < 0) {
          Refuse(kHttpStatusBadRequest);
          return;
        }
        size = size * 16 + static_cast<uint64_t>(d);
      }
      // The body read so far plus this chunk is checked, so the limit applies to the whole chunked
      // body, not to each chunk.
      if (request_.body.size() + size > limits_.body_bytes) {
        Refuse(kHttpStatusTooLarge);
        return;
      }
      // A zero-size chunk ends the data; trailer lines follow until an empty line.
      if (size == 0) {
        body_ = Body::kTrailer;
      } else {
        body_ = Body::kChunkData;
        left_ = size;
      }
      return;
    }
    case Body::kChunkEnd:
      // The chunk's data must be followed directly by an empty line.
      if (!line.empty()) {
        Refuse(kHttpStatusBadRequest);
        return;
      }
      body_ = Body::kChunkSize;
      return;
    case Body::kTrailer:
      // Trailer fields are read and dropped; an empty line ends the body.
      if (line.empty()) state_ = State::kDone;
      return;
    // The other body states take raw bytes in Feed and never reach here as lines.
    default:
      return;
  }
}

}  // namespace zef
