// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/url_request.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ascii_text.h"
#include "service/query_encoding.h"
#include "service/request_exception.h"

namespace zef {

namespace {

// The largest scheme, host and path that ParseUrl accepts, in bytes.
constexpr size_t kSchemeBytes = 20;
constexpr size_t kHostBytes = 256;
constexpr size_t kPathBytes = 1024;

// The colon counts as a host character so that a port stays with the host until ParseUrl splits it
// off.
bool IsHostChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == ':';
}

// Closes the socket when the request ends early.
class Socket {
 public:
  // Takes ownership of `fd`; a negative fd is never closed.
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  // Closes now; false when close fails.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Connects in non-blocking mode and waits up to `timeout` for the socket to become writable, then
// restores the old flags and sets the same timeout on sends. A poll that times out (0), a poll
// error, or a pending SO_ERROR each throws kConnectFailed.
void Connect(const Socket& socket, const sockaddr_in& address, std::chrono::milliseconds timeout) {
  int flags = fcntl(socket.fd(), F_GETFL, 0);
  fcntl(socket.fd(), F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (rc != 0 && errno != EINPROGRESS) throw CRequestException(CRequestException::kConnectFailed);
  if (rc != 0) {
    pollfd p{socket.fd(), POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t len = sizeof error;
    if (ready <= 0 || getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
      throw CRequestException(CRequestException::kConnectFailed);
    }
  }
  fcntl(socket.fd(), F_SETFL, flags);
  // The timeout is split into seconds and microseconds: 2500 ms gives 2 s and 500000 µs.
  timeval tv{static_cast<time_t>(timeout.count() / 1000),
             static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
  setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Loops because send may write only part of the bytes; a send that is interrupted by a signal is
// retried.
void Send(const Socket& socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a peer that went away is a failed send, not the end of
    // the process.
    ssize_t n = ::send(socket.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw CRequestException(CRequestException::kSendFailed);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

std::optional<ParsedUrl> ParseUrl(std::string_view url) {
  std::string upper(url);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  ParsedUrl out;
  size_t pos = 0;
  size_t colon = upper.find(':');
  if (colon != std::string::npos) {
    out.scheme = upper.substr(0, colon);
    pos = colon + 1;
  } else {
    out.scheme = "HTTP";
  }
  // The "//" after the scheme is optional; without it, the host starts right after the colon.
  if (upper.compare(pos, 2, "//") == 0) pos += 2;
  size_t host_end = pos;
  while (host_end < upper.size() && IsHostChar(upper[host_end])) ++host_end;
  out.host = upper.substr(pos, host_end - pos);
  out.path = std::string(url.substr(host_end));
  size_t port_colon = out.host.find(':');
  if (port_colon != std::string::npos) {
    // std::atoi gives 0 for a port without digits, and SendRequest then refuses the request.
    out.port = std::atoi(out.host.c_str() + port_colon + 1);
    out.host.resize(port_colon);
  }
  if (out.scheme.size() > kSchemeBytes || out.host.size() > kHostBytes || out.path.size() > kPathBytes) {
    return std::nullopt;
  }
  return out;
}

// Sends a single HTTP/1.0 request over IPv4 to the first address found, then closes the socket
// without reading any reply. Each failure throws a CRequestException with its own code.
// `extra_headers` must end each of its lines with CRLF, since the blank line follows it directly.
void SendRequest(std::string_view url, std::string_view extra_headers, std::string_view body,
                 std::chrono::milliseconds timeout) {
  std::optional<ParsedUrl> parsed = ParseUrl(url);
  if (!parsed || parsed->scheme != "HTTP") throw CRequestException(CRequestException::kNotHttp);

  Socket socket(::socket(AF_INET, SOCK_STREAM, 0));
  if (socket.fd() < 0) throw CRequestException(CRequestException::kNoSocket);

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // A port outside 1 to 65535 or an empty host is refused before any lookup.
  if (parsed->host.empty() || parsed->port <= 0 || parsed->port > 65535 ||
      getaddrinfo(parsed->host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
    throw CRequestException(CRequestException::kConnectFailed);
  }
  // The address is copied out before freeaddrinfo releases the list; the lookup gives no port, so
  // the parsed one is set here.
  sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  freeaddrinfo(found);
  address.sin_port = htons(static_cast<uint16_t>(parsed->port));
  Connect(socket, address, timeout);

  const std::string path = parsed->path.empty() ? "/" : parsed->path;
  Send(socket, body.empty() ? "GET " : "POST ");
  Send(socket, path);
  Send(socket, " HTTP/1.0\r\n");
  Send(socket,
       "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
       "application/msword, application/vnd.ms-powerpoint, */*\r\n");
  Send(socket, "Accept-Language: en-us\r\n");
  Send(socket, "Accept-Encoding: gzip, deflate\r\n");
  Send(socket, "User-Agent: Mozilla/4.0\r\n");
  std::string encoded;
  // A body turns the request into a POST; Content-Length counts the bytes of the form-encoded
  // body, which is the text that is sent.
  if (!body.empty()) {
    encoded = EncodeForm(body);
    Send(socket, "Content-Length: " + std::to_string(encoded.size()) + "\r\n");
  }
  Send(socket, "Host: " + parsed->host + "\r\n");
  if (!extra_headers.empty()) Send(socket, extra_headers);
  Send(socket, "\r\n");
  if (!encoded.empty()) Send(socket, encoded);
  // Closing is checked, because a failed close is reported as a failed request.
  if (!socket.Close()) throw CRequestException(CRequestException::kCloseFailed);
}

// Returns 1 when the request was sent and 0 on any CRequestException; the reply is never read.
int PostForm(std::string_view url, std::string_view body, std::chrono::milliseconds timeout) {
  try {
    SendRequest(url, "Content-Type: application/x-www-form-urlencoded\r\n", body, timeout);
    return 1;
  } catch (const CRequestException&) {
    return 0;
  }
}

}  // namespace zef
