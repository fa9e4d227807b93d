// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zef {

// The hand-written HTTP request used for the lyrics upload: one request on
// a socket of its own, sent and closed without reading any answer.

struct ParsedUrl {
  std::string scheme;  // upper case, at most 20 bytes
  std::string host;    // upper case, at most 256 bytes, without the port
  std::string path;    // as given, at most 1024 bytes
  int port = 80;
};

// Splits a URL. On an upper-cased copy: with a ":" the scheme is the text
// before the first ":" and the rest follows it, otherwise the scheme is
// "HTTP" and the rest is the whole URL; a leading "//" of the rest is
// skipped; the host is the longest run of letters, digits, "-", "." and ":"
// after that, and the path is the remainder of the URL as given (its case
// kept). A ":" in the host ends the host and starts the port (default 80).
// nullopt when a part is longer than its bound.
std::optional<ParsedUrl> ParseUrl(std::string_view url);

// Sends one request on a new IPv4 stream socket: "POST " when `body` is not
// empty, else "GET "; the path ("/" when empty) and " HTTP/1.0"; the fixed
// Accept, Accept-Language, Accept-Encoding and User-Agent lines; for a body,
// "Content-Length:" with the length of EncodeForm(body); "Host:" with the
// host as parsed (upper case); `extra_headers` (complete lines); an empty
// line; the encoded body. Each piece is one send call. Reads no answer.
//
// Throws CRequestException: kNotHttp for a scheme other than HTTP or a URL
// ParseUrl refuses; kNoSocket; kConnectFailed when the host cannot be
// resolved or connected to within `timeout`; kSendFailed when a send fails
// or stalls past `timeout`; kCloseFailed.
void SendRequest(std::string_view url, std::string_view extra_headers, std::string_view body,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30));

// SendRequest with the form content type. 1 when the request was sent, 0
// when it failed (nothing is shown).
int PostForm(std::string_view url, std::string_view body,
             std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace zef
