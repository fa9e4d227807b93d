// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>

namespace zef {

// The one failure report of SendRequest: a numeric code.
class CRequestException : public std::exception {
 public:
  enum Code : int {
    kSendFailed = 100001,     // a send call failed
    kNotHttp = 100002,        // the URL is not a usable HTTP URL
    kNoSocket = 100003,       // the socket cannot be created
    kConnectFailed = 100004,  // the host cannot be resolved or reached
    kCloseFailed = 100005,    // closing the socket failed
  };

  explicit CRequestException(int code) : code_(code) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return "lyrics service request failed"; }

 private:
  int code_;
};

}  // namespace zef
