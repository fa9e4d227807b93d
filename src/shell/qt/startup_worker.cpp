// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/startup_worker.h"

#include <chrono>

#include "platform/qt/private_event.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"

namespace zef {

void StartupWorker::Start(QObject* window, LyricsServiceLink& link, const std::string& host,
                          ServiceSettings settings) {
  Finish();
  result_ = {};
  thread_ = std::thread([this, window, &link, host, settings = std::move(settings)]() mutable {
    result_.connected = link.Connect(host, result_.error, std::move(settings));
    if (result_.connected) {
      // The window waits for this answer: an unreachable host must not keep
      // it disabled for the full request time-out.
      Transport().SetTimeouts(std::chrono::seconds(3), std::chrono::seconds(6));
      std::string notice;
      result_.notice_code = LyricsClient(Transport()).FetchNotice(notice);
      Transport().SetTimeouts(std::chrono::seconds(10), std::chrono::seconds(30));
    }
    // Posting is safe from any thread; the window joins this thread before
    // it goes away.
    PostMessage(window, WindowMessage::kBrowserReady);
  });
}

const StartupWorker::Result& StartupWorker::Finish() {
  if (thread_.joinable()) thread_.join();
  return result_;
}

}  // namespace zef
