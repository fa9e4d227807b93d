// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/upload_gate.h"

#include <arpa/inet.h>

#include <cstring>

namespace zef {

namespace {

// An IPv6 client is known by the first 8 bytes of its address, which form a /64 network.
constexpr size_t kIpv6NetworkBytes = 8;  // a /64 network

}  // namespace

// IPv4 addresses and text that is not IPv6 are returned as they are. An IPv6 address keeps its
// network bytes: for 2001:db8:1:2:3:4:5:6, the key is "2001:db8:1:2::/64".
std::string UploadGate::ClientOf(std::string_view address) {
  if (address.find(':') == std::string_view::npos) return std::string(address);
  in6_addr a{};
  if (inet_pton(AF_INET6, std::string(address).c_str(), &a) != 1) return std::string(address);
  std::memset(a.s6_addr + kIpv6NetworkBytes, 0, sizeof a.s6_addr - kIpv6NetworkBytes);
  char text[INET6_ADDRSTRLEN] = {0};
  inet_ntop(AF_INET6, &a, text, sizeof text);
  return std::string(text) + "/64";
}

// The key is computed before the lock is taken. A window that has ended is erased before counting,
// so the client's next upload starts a fresh window.
bool UploadGate::Admit(std::string_view address, Clock::time_point now, std::chrono::seconds* retry_after) {
  auto wait_until = [&](Clock::time_point end) {
    if (retry_after != nullptr) {
      *retry_after = std::chrono::ceil<std::chrono::seconds>(end - now);
      // Rounded up, with a minimum of 1 s. With a 60 s window that started at 0 s, a refusal at
      // 10.5 s gives 50 s, and one at 59.2 s gives 1 s.
      if (*retry_after < std::chrono::seconds(1)) *retry_after = std::chrono::seconds(1);
    }
    return false;
  };
  const std::string client = ClientOf(address);
  std::lock_guard<std::mutex> guard(lock_);
  auto it = clients_.find(client);
  if (it != clients_.end() && now - it->second.start >= window_) {
    clients_.erase(it);
    it = clients_.end();
  }
  if (it == clients_.end()) {
    if (clients_.size() >= max_clients_) {
      // Forget the windows that have ended; when none has, the new client
      // waits for the one that ends first.
      Clock::time_point first_end = Clock::time_point::max();
      for (auto i = clients_.begin(); i != clients_.end();) {
        if (now - i->second.start >= window_) {
          i = clients_.erase(i);
        } else {
          first_end = std::min(first_end, i->second.start + window_);
          ++i;
        }
      }
      // When the table is still full, the new client is told to wait until the earliest window
      // ends.
      if (clients_.size() >= max_clients_) return wait_until(first_end);
    }
    // With zero uploads per window, nothing is ever admitted and no window is kept.
    if (per_window_ == 0) return wait_until(now + window_);
    clients_.emplace(client, Window{now, 1});
    return true;
  }
  // A refused upload leaves the count as it is.
  if (it->second.count >= per_window_) return wait_until(it->second.start + window_);
  ++it->second.count;
  return true;
}

}  // namespace zef
