// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_service.h"

#include <signal.h>

#include <algorithm>
#include <thread>

#include "service/http_server.h"

namespace zef {

namespace {

constexpr size_t kMinThreads = 2;

// SIGPIPE is changed only while it has its default action, so a handler or setting installed by
// the hosting process stays in place.
void IgnoreSigpipe() {
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
}

HttpServerSettings ServerSettings(const ServiceSettings& s) {
  HttpServerSettings out;
  // Zero threads means one per hardware thread, but at least kMinThreads; this also covers
  // hardware_concurrency returning 0 when it cannot tell.
  out.threads =
      s.threads != 0 ? s.threads : std::max<size_t>(kMinThreads, std::thread::hardware_concurrency());
  out.limits.body_bytes = s.max_form_bytes;
  out.head_timeout = s.head_timeout;
  out.body_timeout = s.body_timeout;
  out.idle_timeout = s.idle_timeout;
  out.write_timeout = s.write_timeout;
  out.max_connections = s.max_connections;
  out.keep_alive_max_requests = s.keep_alive_max_requests;
  return out;
}

void Reply(HttpReply& out, ServiceReply&& reply) {
  out.status = reply.status;
  out.content_type = std::move(reply.content_type);
  out.body = std::move(reply.body);
  // Retry-After is sent only for a positive delay, e.g. 30 gives "Retry-After: 30".
  if (reply.retry_after_s > 0)
    out.extra_headers = "Retry-After: " + std::to_string(reply.retry_after_s) + "\r\n";
}

}  // namespace

struct LyricsService::Impl {
  // answers is declared before server, so it is built first: the settings were moved into answers,
  // so the server reads them back through answers.Settings(), and its handler calls into answers.
  Impl(LyricsLibrary& library, ServiceSettings settings)
      : answers(library, std::move(settings)),
        server([this](HttpRequest& request, std::string_view remote,
                      HttpReply& reply) { Handle(request, remote, reply); },
               ServerSettings(answers.Settings())) {}

  void Handle(HttpRequest& request, std::string_view remote, HttpReply& reply) {
    // HEAD takes the same path as GET.
    if (request.method == "GET" || request.method == "HEAD") {
      Reply(reply, answers.Get(request.target));
    } else if (request.method == "POST") {
      Reply(reply, answers.Post(request.target, request.body, remote));
    } else {
      // Any other method gets 405, with an Allow header naming the three methods taken.
      reply.status = 405;
      reply.body = "the service takes GET, HEAD and POST\n";
      reply.extra_headers = "Allow: GET, HEAD, POST\r\n";
    }
  }

  LyricsAnswers answers;
  HttpServer server;
  int port = -1;
};

LyricsService::LyricsService(LyricsLibrary& library, ServiceSettings settings)
    : impl_(std::make_unique<Impl>(library, std::move(settings))) {}

LyricsService::~LyricsService() { Stop(); }

int LyricsService::Start(const std::string& host, int port) {
  // A second Start while serving returns -1 and leaves the running server and its port alone.
  if (impl_->server.Running()) return -1;
  IgnoreSigpipe();
  impl_->port = impl_->server.Start(host, port);
  return impl_->port;
}

void LyricsService::Stop() {
  impl_->server.Stop();
  // Port reads -1 after Stop, as it does after a Start that could not listen.
  impl_->port = -1;
}

bool LyricsService::Running() const { return impl_->server.Running(); }

int LyricsService::Port() const { return impl_->port; }

uint64_t LyricsService::ConnectionsAccepted() const { return impl_->server.ConnectionsAccepted(); }

size_t LyricsService::OpenConnections() const { return impl_->server.OpenConnections(); }

uint64_t LyricsService::RequestsAnswered() const { return impl_->server.RequestsAnswered(); }

LyricsAnswers& LyricsService::Answers() { return impl_->answers; }

}  // namespace zef
