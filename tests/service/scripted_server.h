// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zef::test {

// A raw TCP server on 127.0.0.1 for the transport's failure cases: it
// records every request it gets and answers each connection with fixed
// bytes (then closes), or holds the connection without answering until it
// is destroyed. Every wait is bounded.
class ScriptedServer {
 public:
  // `reply`: the bytes sent after the request was read; with `silent` none
  // are sent and the connection is held open.
  explicit ScriptedServer(std::string reply, bool silent = false)
      : reply_(std::move(reply)), silent_(silent) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    socklen_t len = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &len);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~ScriptedServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }

  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }

  // Waits (at most `limit`) until `count` requests were recorded.
  bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (Requests().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void Run() {
    while (!stop_) {
      if (!Readable(fd_, 20)) continue;
      int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request = ReadRequest(client);
      {
        std::lock_guard<std::mutex> guard(lock_);
        requests_.push_back(request);
      }
      if (silent_) {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      } else {
        ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      }
      ::close(client);
    }
  }

  // The head and, by its Content-Length, the body; stops after 2 s or when
  // the peer closes.
  std::string ReadRequest(int client) {
    std::string data;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    size_t wanted = std::string::npos;
    while (std::chrono::steady_clock::now() < end && !stop_) {
      if (wanted == std::string::npos) {
        size_t head = data.find("\r\n\r\n");
        if (head != std::string::npos) {
          size_t body = 0;
          size_t cl = data.find("Content-Length: ");
          if (cl != std::string::npos && cl < head) body = std::strtoul(data.c_str() + cl + 16, nullptr, 10);
          wanted = head + 4 + body;
        }
      }
      if (wanted != std::string::npos && data.size() >= wanted) break;
      if (!Readable(client, 20)) continue;
      char buf[4096];
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
    }
    return data;
  }

  std::string reply_;
  bool silent_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex lock_;
  std::vector<std::string> requests_;
};

// An HTTP/1.1 answer with `body` and its length.
inline std::string HttpReply(const std::string& body, int status = 200) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace zef::test
