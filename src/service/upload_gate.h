// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zef {

// How many uploads each client may send in a window of time. A client is
// known by its address; an IPv6 client by its /64 network, which one site
// usually holds whole. A client's window starts with its first upload.
// At most `max_clients` windows are kept: when that many clients are
// within their windows, a new client waits until one ends. Safe to use
// from several threads.
class UploadGate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr size_t kDefaultMaxClients = 4096;

  UploadGate(size_t per_window, std::chrono::seconds window, size_t max_clients = kDefaultMaxClients)
      : per_window_(per_window), window_(window), max_clients_(max_clients) {}

  // Counts an upload of `address` at `now`. False (and nothing counted)
  // when the client has sent its uploads for the current window;
  // `retry_after` is then the time until the window ends.
  bool Admit(std::string_view address, Clock::time_point now, std::chrono::seconds* retry_after);

  // The key a client is counted under.
  static std::string ClientOf(std::string_view address);

 private:
  struct Window {
    Clock::time_point start;
    size_t count = 0;
  };

  const size_t per_window_;
  const std::chrono::seconds window_;
  const size_t max_clients_;
  std::mutex lock_;
  std::unordered_map<std::string, Window> clients_;
};

}  // namespace zef
