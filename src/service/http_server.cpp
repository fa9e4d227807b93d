// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

namespace zef {

namespace {

using Clock = std::chrono::steady_clock;

// Queue length for pending connections passed to listen(); the kernel may cap it lower.
constexpr int kBacklog = 1024;
// Used both as the epoll_wait timeout and as the spacing between deadline sweeps. A deadline is
// therefore noticed up to about this much late: a 10000 ms head_timeout closes after at most about
// 10100 ms.
constexpr std::chrono::milliseconds kSweepInterval{100};
// How long a connection that is closed after its answer may still send
// (and have it dropped) before the socket is closed: closing with unread
// bytes would reset the connection and could destroy the answer.
constexpr std::chrono::milliseconds kLinger{1000};
// Size of the read buffer each Loop shares among all of its connections. A recv that fills it is
// taken as a sign that more bytes are waiting.
constexpr size_t kReadBytes = 65536;
// Caps the recv calls per event so one busy connection cannot hold the thread. The sets are
// level-triggered (no EPOLLET), so bytes left unread raise the event again in the next round.
constexpr int kReadsPerEvent = 4;
// Caps the accepts per wake. The listening socket stays readable while connections are queued, so
// the rest are taken in a later round or by another thread.
constexpr int kAcceptsPerEvent = 64;
constexpr int kEventsPerWait = 256;
// Descriptors kept free of connections, for the listening socket, the
// epoll sets, the library's files and the rest of the process.
constexpr rlim_t kSpareDescriptors = 64;

// Turns the peer address into text. An IPv4-mapped IPv6 address, as a dual-stack socket reports
// IPv4 peers, is shown as the plain IPv4 address taken from its last four bytes; any other family
// gives an empty string.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {0};
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    return text;
  }
  if (address.ss_family == AF_INET6) {
    const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a)) {
      inet_ntop(AF_INET, &a.s6_addr[12], text, sizeof text);
    } else {
      inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return text;
  }
  return {};
}

std::string StatusLine(int status) {
  std::string line = "HTTP/1.1 " + std::to_string(status) + " ";
  line += HttpReason(status);
  line += "\r\n";
  return line;
}

}  // namespace

// One per accepted socket, owned by the Loop that accepted it. The stage decides what an event
// means: kHead, kBody and kIdle read requests, kWriting sends out, kDraining drops input until the
// peer closes, and kClosed waits to be freed by ForgetClosed. The deadline always belongs to the
// current stage.
struct HttpServer::Connection {
  enum class Stage { kHead, kBody, kIdle, kWriting, kDraining, kClosed };

  int fd = -1;
  std::string remote;
  HttpRequestReader reader;
  // Received bytes not yet taken by the reader. in_pos marks how far the reader has taken them, so
  // pipelined requests keep their place without erasing the front of the string.
  std::string in;
  size_t in_pos = 0;
  std::string out;
  size_t out_pos = 0;
  Stage stage = Stage::kHead;
  Clock::time_point deadline;
  // The epoll mask now registered for fd, so that Watch can skip a redundant EPOLL_CTL_MOD.
  uint32_t events = EPOLLIN;
  // Requests answered on this connection, counted against keep_alive_max_requests in Answer.
  size_t served = 0;
  bool close_after_write = false;
  bool peer_closed = false;
  // Whether a 100 Continue went out for the current request; cleared when the connection goes back
  // to kIdle.
  bool continue_sent = false;
};

// One per thread. Its epoll set, connections and buffer are touched only by that thread, so they
// need no locks; the state it shares with HttpServer is the atomic counters and running_.
class HttpServer::Loop {
 public:
  explicit Loop(HttpServer& server) : server_(server), settings_(server.settings_), buffer_(kReadBytes) {}
  // Runs from Stop's loops_.clear() after the threads have joined. Close also lowers the server's
  // open_ count for each connection still held.
  ~Loop() {
    for (auto& [fd, c] : connections_) Close(*c);
    if (epoll_ >= 0) ::close(epoll_);
  }

  // Registers the listening and stop descriptors with data.ptr set to the two tag members. Run
  // tells them apart from Connection pointers by these addresses.
  bool Init() {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) return false;
    epoll_event listen{};
    // One thread is woken for each new connection, not all of them.
    listen.events = EPOLLIN | EPOLLEXCLUSIVE;
    listen.data.ptr = &listen_tag_;
    epoll_event stop{};
    stop.events = EPOLLIN;
    stop.data.ptr = &stop_tag_;
    return epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.listen_fd_, &listen) == 0 &&
           epoll_ctl(epoll_, EPOLL_CTL_ADD, server_.stop_fd_, &stop) == 0;
  }

  // Each round waits at most one sweep interval, dispatches the events, sweeps deadlines when due,
  // then frees connections closed during the round.
  void Run() {
    std::vector<epoll_event> events(kEventsPerWait);
    auto next_sweep = Clock::now() + kSweepInterval;
    for (;;) {
      // On an error such as EINTR, n is -1 and no event is handled, but the round still sweeps and
      // frees.
      int n = epoll_wait(epoll_, events.data(), kEventsPerWait, static_cast<int>(kSweepInterval.count()));
      for (int i = 0; i < n; ++i) {
        const epoll_event& e = events[static_cast<size_t>(i)];
        // Returns at once, leaving the rest of this batch unhandled; the destructor then closes
        // the connections.
        if (e.data.ptr == &stop_tag_) return;
        if (e.data.ptr == &listen_tag_) {
          Accept();
        } else {
          OnEvent(*static_cast<Connection*>(e.data.ptr), e.events);
        }
      }
      const auto now = Clock::now();
      if (now >= next_sweep) {
        Sweep(now);
        next_sweep = now + kSweepInterval;
      }
      ForgetClosed();
    }
  }

 private:
  // The listening socket is non-blocking, so accept4 fails with EAGAIN once the queue is empty and
  // the loop ends. ECONNABORTED (a connection reset while queued) and EINTR are skipped; any other
  // error also ends this round.
  void Accept() {
    for (int i = 0; i < kAcceptsPerEvent; ++i) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      int fd = accept4(server_.listen_fd_, reinterpret_cast<sockaddr*>(&address), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      // At the limit this loop first tries to close its own longest-idle connection. Only when
      // none is idle does the newcomer get the 503 below and is closed at once.
      if (server_.open_.load() >= settings_.max_connections && !CloseLongestIdle()) {
        // Built once. The send is a single non-blocking try whose result is not checked.
        static const std::string kBusy = StatusLine(kHttpStatusUnavailable) +
                                         "Content-Length: 0\r\nConnection: close\r\nRetry-After: 5\r\n\r\n";
        ::send(fd, kBusy.data(), kBusy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        continue;
      }
      // Disables Nagle's delay, so a small answer is sent without waiting for the peer to
      // acknowledge earlier data.
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      c->remote = AddressText(address);
      // Gives the reader the server's limits; the default member would carry default limits.
      c->reader = HttpRequestReader(settings_.limits);
      // The head timeout runs from the accept, as the settings describe.
      c->deadline = Clock::now() + settings_.head_timeout;
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.ptr = c.get();
      // On failure the descriptor is closed before open_ is raised, so the count stays right.
      if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) {
        ::close(fd);
        continue;
      }
      // open_ uses the default ordering because it gates admission in every loop; accepted_ is
      // only a statistic, so relaxed is enough.
      server_.open_.fetch_add(1);
      server_.accepted_.fetch_add(1, std::memory_order_relaxed);
      // The descriptor may be that of a connection closed in this round:
      // its object must outlive the round's events.
      std::unique_ptr<Connection>& slot = connections_[fd];
      if (slot) graveyard_.push_back(std::move(slot));
      slot = std::move(c);
    }
  }

  // A connection closed earlier in this round, for instance by CloseLongestIdle or Sweep, may
  // still have an event in the batch; the kClosed check skips it.
  void OnEvent(Connection& c, uint32_t events) {
    if (c.stage == Connection::Stage::kClosed) return;
    if ((events & EPOLLERR) != 0) {
      Close(c);
      return;
    }
    // While writing only EPOLLOUT is watched, so later pipelined bytes stay in the socket. Once
    // Flush returns the connection to kIdle, Process answers whatever is already in c.in.
    if (c.stage == Connection::Stage::kWriting) {
      // EPOLLHUP also goes to Flush, where the failing send closes the connection.
      if ((events & (EPOLLOUT | EPOLLHUP)) != 0) Flush(c);
      if (c.stage == Connection::Stage::kIdle) Process(c);
      return;
    }
    // Every other stage reads, kDraining included.
    Read(c);
  }

  // Up to kReadsPerEvent recv calls. A read of 65536 bytes tries again; a read of 1200 bytes
  // stops, since the socket is probably empty. A read of 0 marks that the peer closed its side.
  // Any other error closes the connection.
  void Read(Connection& c) {
    for (int i = 0; i < kReadsPerEvent; ++i) {
      ssize_t n = ::recv(c.fd, buffer_.data(), buffer_.size(), 0);
      if (n > 0) {
        if (c.stage != Connection::Stage::kDraining) c.in.append(buffer_.data(), static_cast<size_t>(n));
        if (static_cast<size_t>(n) < buffer_.size()) break;
        continue;
      }
      if (n == 0) {
        c.peer_closed = true;
        break;
      }
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      Close(c);
      return;
    }
    // A draining connection is closed when the peer's end arrives; otherwise Sweep closes it at
    // the kLinger deadline.
    if (c.stage == Connection::Stage::kDraining) {
      if (c.peer_closed) Close(c);
      return;
    }
    // Runs even after the peer closed, so that complete requests already buffered are still
    // answered. Answer then closes the connection after the write.
    Process(c);
  }

  // Reads the requests in the buffered bytes and answers each complete one.
  void Process(Connection& c) {
    using Stage = Connection::Stage;
    // Respond moves the stage to kWriting and Close moves it to kClosed, which ends the loop. If
    // Flush finishes at once and keeps the connection, the stage is kIdle and the loop goes on to
    // the next pipelined request.
    while (c.stage == Stage::kHead || c.stage == Stage::kBody || c.stage == Stage::kIdle) {
      if (c.in_pos < c.in.size()) {
        // Feed takes bytes only up to the end of the current request; the rest stays for the next
        // one after Reset.
        c.in_pos += c.reader.Feed(c.in.data() + c.in_pos, c.in.size() - c.in_pos);
        // The buffer is emptied only when all of it was taken, so pipelined leftovers keep their
        // offset.
        if (c.in_pos == c.in.size()) {
          c.in.clear();
          c.in_pos = 0;
        }
      }
      switch (c.reader.state()) {
        case HttpRequestReader::State::kHead:
          // An idle connection moves to kHead only once Started reports a byte, which swaps
          // idle_timeout for head_timeout counted from now.
          if (c.stage == Stage::kIdle && c.reader.Started()) {
            c.stage = Stage::kHead;
            c.deadline = Clock::now() + settings_.head_timeout;
          }
          // A peer that closed with an incomplete head has nothing to answer, so the connection is
          // closed at once and is never given a 408 by Sweep.
          if (c.peer_closed) Close(c);
          return;
        case HttpRequestReader::State::kBody:
          // The body deadline is set once, on entering kBody, so the whole body must arrive within
          // body_timeout of the head's end.
          if (c.stage != Stage::kBody) {
            c.stage = Stage::kBody;
            c.deadline = Clock::now() + settings_.body_timeout;
          }
          // The 100 Continue is sent directly with a non-blocking send, not through out, once per
          // request and ahead of the final answer.
          if (c.reader.Request().expect_continue && !c.continue_sent) {
            static const std::string kContinue = StatusLine(100) + "\r\n";
            ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            c.continue_sent = true;
          }
          if (c.peer_closed) Close(c);
          return;
        // The body is the reason phrase and a newline. close is true because every refusal ends
        // the connection.
        case HttpRequestReader::State::kRefused: {
          HttpReply refusal;
          refusal.status = c.reader.Refusal();
          refusal.body = std::string(HttpReason(refusal.status)) + "\n";
          Respond(c, refusal, true, false);
          return;
        }
        // Answer leaves the stage at kWriting, kIdle or kClosed, and the while condition decides
        // whether to go on.
        case HttpRequestReader::State::kDone:
          Answer(c);
          break;
      }
    }
  }

  // The handler runs on this loop's thread, so the loop's other connections wait while it runs.
  // Any exception replaces whatever the handler had put in the reply with a 500.
  void Answer(Connection& c) {
    HttpRequest& request = c.reader.Request();
    HttpReply reply;
    try {
      server_.handler_(request, c.remote, reply);
    } catch (...) {
      reply = HttpReply();
      reply.status = kHttpStatusInternalError;
      reply.body = "internal error\n";
    }
    // Short-circuiting counts ++served only when the earlier tests pass. With
    // keep_alive_max_requests 3, the first two requests are kept (served 1 and 2), and the third
    // (served 3) is answered with Connection: close. running_ is false during Stop, so any answer
    // made then closes its connection.
    const bool keep = request.keep_alive && !c.peer_closed &&
                      ++c.served < settings_.keep_alive_max_requests &&
                      server_.running_.load(std::memory_order_relaxed);
    // An HTTP/1.0 connection stays open only if the answer says so; HTTP/1.1 stays open by
    // default.
    if (keep && request.minor_version == 0) reply.extra_headers += "Connection: keep-alive\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    Respond(c, reply, !keep, request.method == "HEAD");
  }

  // Builds the whole answer in out and always sets Content-Length from reply.body. It counts every
  // answer, refusals and 408s included, starts the write deadline, and tries to send at once.
  void Respond(Connection& c, const HttpReply& reply, bool close, bool head_only) {
    c.out = StatusLine(reply.status);
    c.out += "Content-Type: ";
    c.out += reply.content_type;
    c.out += "\r\nContent-Length: ";
    c.out += std::to_string(reply.body.size());
    c.out += "\r\n";
    c.out += reply.extra_headers;
    if (close) c.out += "Connection: close\r\n";
    c.out += "\r\n";
    if (!head_only) c.out += reply.body;
    c.out_pos = 0;
    c.close_after_write = close;
    c.stage = Connection::Stage::kWriting;
    c.deadline = Clock::now() + settings_.write_timeout;
    server_.answered_.fetch_add(1, std::memory_order_relaxed);
    Flush(c);
  }

  // Writes what the socket takes; when the answer is out, the connection
  // waits for its next request, or is closed.
  void Flush(Connection& c) {
    // A send that returns 0 or fails with anything but EINTR or EAGAIN closes the connection.
    while (c.out_pos < c.out.size()) {
      ssize_t n = ::send(c.fd, c.out.data() + c.out_pos, c.out.size() - c.out_pos, MSG_NOSIGNAL);
      if (n > 0) {
        c.out_pos += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Waits for the socket to take more; OnEvent calls Flush again on EPOLLOUT.
        Watch(c, EPOLLOUT);
        return;
      }
      Close(c);
      return;
    }
    c.out.clear();
    c.out_pos = 0;
    if (c.close_after_write) {
      if (c.peer_closed) {
        Close(c);
        return;
      }
      // The client may still be sending: let it, and drop what it sends.
      ::shutdown(c.fd, SHUT_WR);
      // The half-close sends the end of the answer while reads go on. The socket is finally closed
      // when the peer's end arrives (Read) or kLinger passes (Sweep).
      c.stage = Connection::Stage::kDraining;
      c.deadline = Clock::now() + kLinger;
      Watch(c, EPOLLIN);
      return;
    }
    // The reader and continue flag are reset for the next request, and the idle deadline starts.
    Watch(c, EPOLLIN);
    c.reader.Reset();
    c.continue_sent = false;
    c.stage = Connection::Stage::kIdle;
    c.deadline = Clock::now() + settings_.idle_timeout;
  }

  // When epoll_ctl fails, c.events keeps its old value, so the next call with the same mask tries
  // again.
  void Watch(Connection& c, uint32_t events) {
    if (c.events == events) return;
    epoll_event e{};
    e.events = events;
    e.data.ptr = &c;
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &e) == 0) c.events = events;
  }

  // Deadlines: a request that stopped half-way is answered 408; anything
  // else that waited too long is closed.
  void Sweep(Clock::time_point now) {
    using Stage = Connection::Stage;
    // Scans every connection of this loop each interval. Stages past their deadline without a
    // partial request, namely kIdle, kWriting, kDraining and kHead with no byte yet, are closed
    // without an answer.
    for (auto& [fd, c] : connections_) {
      if (c->stage == Stage::kClosed || now < c->deadline) continue;
      const bool partial = c->stage == Stage::kBody || (c->stage == Stage::kHead && c->reader.Started());
      if (partial) {
        HttpReply timeout;
        timeout.status = kHttpStatusTimeout;
        timeout.body = std::string(HttpReason(timeout.status)) + "\n";
        // Respond sets kWriting with a fresh write deadline, so this connection is not swept again
        // until that deadline passes.
        Respond(*c, timeout, true, false);
      } else {
        Close(*c);
      }
    }
  }

  // Makes room for a new connection: closes the kept connection of this
  // thread that waits for a request longest. False when none waits.
  bool CloseLongestIdle() {
    // Every idle deadline is the moment of entering kIdle plus the same idle_timeout, so the
    // earliest deadline marks the connection that has waited longest.
    Connection* oldest = nullptr;
    for (auto& [fd, c] : connections_) {
      if (c->stage != Connection::Stage::kIdle) continue;
      if (oldest == nullptr || c->deadline < oldest->deadline) oldest = c.get();
    }
    if (oldest == nullptr) return false;
    Close(*oldest);
    return true;
  }

  // The kClosed check makes a second call do nothing, so open_ is lowered once per connection.
  // Closing the descriptor also removes it from the epoll set; the object stays in connections_
  // until ForgetClosed.
  void Close(Connection& c) {
    if (c.stage == Connection::Stage::kClosed) return;
    c.stage = Connection::Stage::kClosed;
    server_.open_.fetch_sub(1);
    ::close(c.fd);
    closed_.push_back(c.fd);
  }

  // Connections are freed after each round of events, so that an event of
  // the same round never finds one freed.
  void ForgetClosed() {
    for (int fd : closed_) {
      auto it = connections_.find(fd);
      // If Accept reused this descriptor number in the same round, the map now holds the new, live
      // connection, and the stage check keeps it from being erased.
      if (it != connections_.end() && it->second->stage == Connection::Stage::kClosed) connections_.erase(it);
    }
    closed_.clear();
    // Frees the objects that Accept displaced for reused descriptor numbers.
    graveyard_.clear();
  }

  HttpServer& server_;
  const HttpServerSettings& settings_;
  int epoll_ = -1;
  char listen_tag_ = 0;
  char stop_tag_ = 0;
  std::vector<char> buffer_;
  std::unordered_map<int, std::unique_ptr<Connection>> connections_;
  std::vector<int> closed_;
  std::vector<std::unique_ptr<Connection>> graveyard_;
};

// Zero threads become one. max_connections is capped at the soft descriptor limit minus the spare:
// a limit of 1024 caps 2048 to 960. An unlimited limit, or one of 64 or fewer, leaves it
// unchanged.
HttpServer::HttpServer(Handler handler, HttpServerSettings settings)
    : handler_(std::move(handler)), settings_(std::move(settings)) {
  if (settings_.threads == 0) settings_.threads = 1;
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY &&
      files.rlim_cur > kSpareDescriptors) {
    settings_.max_connections =
        std::min<size_t>(settings_.max_connections, files.rlim_cur - kSpareDescriptors);
  }
}

HttpServer::~HttpServer() { Stop(); }

// Refuses when running or already holding a listening socket. AI_PASSIVE with an empty host asks
// getaddrinfo for wildcard addresses.
int HttpServer::Start(const std::string& host, int port) {
  if (running_ || listen_fd_ >= 0) return -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  // Tries the results in order and stops at the first that both binds and listens.
  for (addrinfo* a = found; a != nullptr && listen_fd_ < 0; a = a->ai_next) {
    int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    // Lets the port be bound again while connections from an earlier run linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, kBacklog) == 0) {
      listen_fd_ = fd;
    } else {
      ::close(fd);
    }
  }
  freeaddrinfo(found);
  if (listen_fd_ < 0) return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Reads back the port actually bound, which is the only way to learn it when port 0 was asked
  // for.
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&bound), &length);
  const int bound_port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                                     : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);

  stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  bool ready = stop_fd_ >= 0;
  // Creates one Loop per thread and registers every one before any thread starts. Any failure
  // undoes everything and returns -1.
  for (size_t i = 0; ready && i < settings_.threads; ++i) {
    loops_.push_back(std::make_unique<Loop>(*this));
    ready = loops_.back()->Init();
  }
  if (!ready) {
    loops_.clear();
    if (stop_fd_ >= 0) ::close(stop_fd_);
    ::close(listen_fd_);
    stop_fd_ = listen_fd_ = -1;
    return -1;
  }
  running_ = true;
  // Each thread runs one Loop. loops_ owns them and outlives the threads, because Stop joins
  // before clearing.
  for (auto& loop : loops_) threads_.emplace_back([l = loop.get()] { l->Run(); });
  return bound_port;
}

// Does nothing unless a socket is listening. It clears running_ before waking the loops, so
// answers made meanwhile close their connections. Destroying the loops closes all remaining
// connections, and the destructor calls this too.
void HttpServer::Stop() {
  if (listen_fd_ < 0) return;
  running_ = false;
  // The counter stays readable: every thread sees it and ends.
  uint64_t one = 1;
  (void)!::write(stop_fd_, &one, sizeof one);
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  loops_.clear();
  ::close(stop_fd_);
  ::close(listen_fd_);
  stop_fd_ = listen_fd_ = -1;
}

}  // namespace zef
