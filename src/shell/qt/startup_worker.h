// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <thread>

#include "service/lyrics_service_link.h"

class QObject;

namespace zef {

// The main window's start-up worker: on its own thread it reaches the
// lyrics service (starting the built-in one when that is the host), sends
// the service's notice query, whose answer is used no further, and posts
// kBrowserReady (0x601) to the window. The window stays disabled meanwhile;
// it calls Finish on that message.
class StartupWorker {
 public:
  struct Result {
    bool connected = false;
    std::string error;  // why the service could not be reached, when it could not
    int notice_code = -1;
  };

  StartupWorker() = default;
  ~StartupWorker() { Finish(); }

  void Start(QObject* window, LyricsServiceLink& link, const std::string& host, ServiceSettings settings);
  // Waits for the thread; the result is valid afterwards.
  const Result& Finish();
  bool Running() const { return thread_.joinable(); }

 private:
  std::thread thread_;
  Result result_;
};

}  // namespace zef
