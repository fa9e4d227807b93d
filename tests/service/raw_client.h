// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace zef::test {

// A client that writes raw bytes to a server on 127.0.0.1, for requests no
// HTTP library would send. Every wait is bounded.
class RawClient {
 public:
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawClient() { Close(); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return fd_ >= 0; }

  // False when the bytes cannot be sent (the server closed the connection).
  bool Send(const std::string& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }

  void EndSending() { ::shutdown(fd_, SHUT_WR); }

  // Whether something (or the end) can be read now.
  bool Readable() {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  // Everything received until the server closes the connection, or until
  // nothing has come for `quiet`.
  std::string ReadUntilClosed(std::chrono::milliseconds quiet = std::chrono::seconds(3)) {
    std::string data;
    char buf[4096];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) {
        closed_ = false;
        return data;
      }
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        return data;
      }
      data.append(buf, static_cast<size_t>(n));
    }
  }
  // Whether the last ReadUntilClosed ended because the server closed.
  bool ClosedByServer() const { return closed_; }

  // Reads one answer with a Content-Length (head and body).
  std::string ReadAnswer(std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    std::string data;
    char buf[4096];
    for (;;) {
      size_t head = data.find("\r\n\r\n");
      if (head != std::string::npos) {
        size_t cl = data.find("Content-Length: ");
        size_t length = cl != std::string::npos && cl < head ? std::stoul(data.substr(cl + 16)) : 0;
        if (data.size() >= head + 4 + length) return data;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0) return data;
      ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) return data;
      data.append(buf, static_cast<size_t>(n));
    }
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool closed_ = false;
};

// The status line of an answer ("HTTP/1.1 200 OK").
inline std::string StatusLineOf(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

}  // namespace zef::test
