// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_service.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zef {

namespace {

// The library's thread pool, counting the connections it is given: every
// accepted connection is one task.
class CountingPool : public httplib::TaskQueue {
 public:
  CountingPool(size_t threads, std::atomic<uint64_t>& accepted) : pool_(threads), accepted_(accepted) {}
  void enqueue(std::function<void()> fn) override {
    accepted_.fetch_add(1, std::memory_order_relaxed);
    pool_.enqueue(std::move(fn));
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  std::atomic<uint64_t>& accepted_;
};

void IgnoreSigpipe() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

void Reply(httplib::Response& res, const ServiceReply& reply) {
  res.status = reply.status;
  res.set_content(reply.body, reply.content_type.c_str());
}

}  // namespace

struct LyricsService::Impl {
  Impl(LyricsLibrary& library, ServiceSettings settings) : answers(library, std::move(settings)) {}

  LyricsAnswers answers;
  httplib::Server server;
  std::thread thread;
  std::atomic<uint64_t> accepted{0};
  std::atomic<uint64_t> answered{0};
  int port = -1;
};

LyricsService::LyricsService(LyricsLibrary& library, ServiceSettings settings)
    : impl_(std::make_unique<Impl>(library, std::move(settings))) {
  Impl& impl = *impl_;
  const ServiceSettings& s = impl.answers.Settings();
  httplib::Server& server = impl.server;
  const size_t threads = s.threads == 0 ? 1 : s.threads;
  server.new_task_queue = [&impl, threads] { return new CountingPool(threads, impl.accepted); };
  // Answers are written in pieces; without this every answer on a kept
  // connection waits for the client's delayed acknowledgement.
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(s.keep_alive_max_requests);
  server.set_keep_alive_timeout(s.keep_alive_timeout_s);
  server.set_read_timeout(s.read_timeout_s, 0);
  server.set_write_timeout(s.write_timeout_s, 0);
  // The form reader below enforces the form limit itself; this refuses a
  // larger announced length before anything is read.
  server.set_payload_max_length(s.max_form_bytes + 16);

  server.Get(".*", [&impl](const httplib::Request& req, httplib::Response& res) {
    Reply(res, impl.answers.Get(req.target));
    impl.answered.fetch_add(1, std::memory_order_relaxed);
  });
  // Forms are read through a content reader: the library's own reading of
  // url-encoded forms stops at 8 KiB, too little for lyrics.
  server.Post(".*", [&impl](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
    const size_t limit = impl.answers.Settings().max_form_bytes;
    std::string body;
    bool too_large = false;
    bool read = reader([&](const char* data, size_t length) {
      if (body.size() + length > limit) {
        too_large = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (too_large) {
      res.status = 413;
      res.set_content("form too large\n", "text/plain; charset=utf-8");
    } else if (!read) {
      // The library has set the reason (413 for an announced length past
      // the limit); anything else is a request that could not be read.
      if (res.status < 400) res.status = 400;
      res.set_content("form not read\n", "text/plain; charset=utf-8");
    } else {
      Reply(res, impl.answers.Post(req.target, body, req.remote_addr));
    }
    impl.answered.fetch_add(1, std::memory_order_relaxed);
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("internal error\n", "text/plain; charset=utf-8");
  });
}

LyricsService::~LyricsService() { Stop(); }

int LyricsService::Start(const std::string& host, int port) {
  Impl& impl = *impl_;
  if (impl.thread.joinable()) return -1;
  IgnoreSigpipe();
  if (port == 0) {
    port = impl.server.bind_to_any_port(host);
    if (port <= 0) return -1;
  } else if (!impl.server.bind_to_port(host, port)) {
    return -1;
  }
  impl.port = port;
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  // The socket listens already; wait (boundedly) until the loop runs, so
  // that an early Stop is not lost.
  for (int i = 0; i < 500 && !impl.server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return port;
}

void LyricsService::Stop() {
  Impl& impl = *impl_;
  if (!impl.thread.joinable()) return;
  impl.server.stop();
  impl.thread.join();
  impl.port = -1;
}

bool LyricsService::Running() const { return impl_->server.is_running(); }

int LyricsService::Port() const { return impl_->port; }

uint64_t LyricsService::ConnectionsAccepted() const { return impl_->accepted.load(); }

uint64_t LyricsService::RequestsAnswered() const { return impl_->answered.load(); }

LyricsAnswers& LyricsService::Answers() { return impl_->answers; }

}  // namespace zef
