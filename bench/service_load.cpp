// SPDX-License-Identifier: GPL-3.0-or-later
// zef-service-load: a bounded load on zef-lyricsd over loopback.
//
//   zef-service-load [--lyricsd PATH] [--db FILE|URI] [--songs N] [--seconds S]
//                    [--connections C] [--processes P] [--idle N] [--trickle N] [--port P]
//
// The service runs as its own process (zef-lyricsd beside this program by
// default) over a library of generated songs (100,000 by default; made in a
// temporary folder, or kept in --db FILE for later runs, or in the
// PostgreSQL database of --db URI). With --processes, that many zef-lyricsd
// serve the one library (a PostgreSQL one), and the connections of the load
// are spread over them. With --port, the service already running on that
// loopback port is used instead (serving the same library), and it is not
// stopped.
//
// Throughput (the default): C keep-alive connections send lyrics queries for
// random songs, each the next as soon as its answer is in; after a second
// of warm-up the answers of S seconds are counted. Prints answers per second
// and the latency percentiles; every answer is checked.
//
// Slow clients (--idle, --trickle): N sockets that connect and send nothing,
// and M that send one header line a second and never finish, are held for S
// seconds (a socket the service closes is opened again at once), while one
// client sends its normal lyrics queries, one every 20 ms, through the
// client transport. Prints the slowest answer and how many took longer than
// 100 ms; then the service gets SIGTERM with the slow sockets still open,
// and the time it took to stop is printed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "service/http_session.h"
#include "service/lyrics_answers.h"
#include "service/lyrics_library.h"
#include "service/postgres/connection_string.h"
#include "service/postgres/library_location.h"
#include "service_library.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr size_t kDistinctRequests = 4096;
constexpr auto kWarmUp = std::chrono::seconds(1);
constexpr auto kProbePause = std::chrono::milliseconds(20);
constexpr auto kTrickleInterval = std::chrono::seconds(1);
constexpr auto kSlowAnswer = std::chrono::milliseconds(100);

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// zef-lyricsd as a child process on a free loopback port.
class Daemon {
 public:
  Daemon(const std::string& program, const std::string& db) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      ::close(out[0]);
      execl(program.c_str(), program.c_str(), "--db", db.c_str(), "--listen", "127.0.0.1:0",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[512] = {0};
    if (fgets(line, sizeof line, f) != nullptr) {
      std::string text = line;
      size_t colon = text.rfind(':');
      if (colon != std::string::npos) port_ = std::atoi(text.c_str() + colon + 1);
    }
    fclose(f);
  }
  ~Daemon() { Stop(); }

  int Port() const { return port_; }

  // SIGTERM; the time until the process ended (waits at most 30 s, then
  // kills it and returns a negative time).
  double Stop() {
    if (pid_ <= 0) return 0;
    auto start = Clock::now();
    kill(pid_, SIGTERM);
    int status = 0;
    while (Clock::now() - start < std::chrono::seconds(30)) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return Seconds(Clock::now() - start);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// One keep-alive connection of the throughput load.
struct LoadClient {
  int port = 0;
  int fd = -1;
  std::string in;
  Clock::time_point sent_at;
};

// The length of a complete answer at the start of `in` (head and body by
// its Content-Length), or 0 while it is incomplete.
size_t AnswerLength(const std::string& in) {
  size_t head = in.find("\r\n\r\n");
  if (head == std::string::npos) return 0;
  size_t length = 0;
  for (size_t pos = in.find('\n'); pos < head; pos = in.find('\n', pos + 1)) {
    if (strncasecmp(in.c_str() + pos + 1, "Content-Length:", 15) == 0)
      length = std::strtoul(in.c_str() + pos + 16, nullptr, 10);
  }
  return in.size() >= head + 4 + length ? head + 4 + length : 0;
}

bool IsLyricsAnswer(const std::string& in, size_t length) {
  static const std::string kOk = "HTTP/1.1 200 ";
  const std::string body = std::string(zef::LyricsAnswers::kAnswerHead) + "1@#";
  size_t head = in.find("\r\n\r\n");
  return in.compare(0, kOk.size(), kOk) == 0 && head + 4 + body.size() <= length &&
         in.compare(head + 4, body.size(), body) == 0;
}

struct Percentiles {
  double p50_ms = 0, p99_ms = 0, max_ms = 0;
};

Percentiles Summarise(std::vector<uint32_t>& us) {
  Percentiles p;
  if (us.empty()) return p;
  std::sort(us.begin(), us.end());
  p.p50_ms = us[us.size() / 2] / 1000.0;
  p.p99_ms = us[us.size() * 99 / 100] / 1000.0;
  p.max_ms = us.back() / 1000.0;
  return p;
}

// The load over the services on `ports` (the connections taken in turn).
int Throughput(const std::vector<int>& ports, int songs, int connections, int seconds) {
  std::mt19937 random(42);
  std::vector<std::string> requests;
  for (size_t i = 0; i < kDistinctRequests; ++i) {
    int song = static_cast<int>(random() % static_cast<unsigned>(songs));
    requests.push_back("GET " + zef::bench::LyricsTarget(song) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  int epoll = epoll_create1(EPOLL_CLOEXEC);
  std::vector<LoadClient> clients(static_cast<size_t>(connections));
  size_t next = 0;
  auto send_next = [&](LoadClient& c) {
    c.sent_at = Clock::now();
    return SendAll(c.fd, requests[next++ % requests.size()]);
  };
  for (size_t i = 0; i < clients.size(); ++i) {
    LoadClient& c = clients[i];
    c.port = ports[i % ports.size()];
    c.fd = Connect(c.port);
    if (c.fd < 0) {
      std::fprintf(stderr, "cannot connect to the service\n");
      return 1;
    }
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.ptr = &c;
    epoll_ctl(epoll, EPOLL_CTL_ADD, c.fd, &e);
    send_next(c);
  }

  const auto start = Clock::now();
  const auto measure_from = start + kWarmUp;
  const auto end = measure_from + std::chrono::seconds(seconds);
  uint64_t answered = 0, errors = 0, reconnects = 0;
  std::vector<uint32_t> latencies;
  latencies.reserve(static_cast<size_t>(seconds) * 50000);
  std::vector<epoll_event> events(static_cast<size_t>(connections));
  char buffer[65536];
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    int n = epoll_wait(epoll, events.data(), connections, 100);
    for (int i = 0; i < n; ++i) {
      LoadClient& c = *static_cast<LoadClient*>(events[static_cast<size_t>(i)].data.ptr);
      ssize_t got = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (got <= 0) {
        // The service closed the connection: count it, and open another.
        if (got < 0) std::fprintf(stderr, "connection lost: %s\n", std::strerror(errno));
        ++reconnects;
        epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
        ::close(c.fd);
        c.in.clear();
        c.fd = Connect(c.port);
        if (c.fd < 0) return 1;
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.ptr = &c;
        epoll_ctl(epoll, EPOLL_CTL_ADD, c.fd, &e);
        send_next(c);
        continue;
      }
      c.in.append(buffer, static_cast<size_t>(got));
      size_t length = AnswerLength(c.in);
      if (length == 0) continue;
      const auto done = Clock::now();
      if (done >= measure_from) {
        ++answered;
        if (!IsLyricsAnswer(c.in, length)) ++errors;
        latencies.push_back(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(done - c.sent_at).count()));
      }
      c.in.erase(0, length);
      send_next(c);
    }
  }
  for (LoadClient& c : clients) ::close(c.fd);
  ::close(epoll);
  Percentiles p = Summarise(latencies);
  std::printf(
      "lyrics queries: %.0f answers/s (%llu in %d s, %d connections; latency p50 %.2f ms, p99 %.2f ms, "
      "max %.2f ms; %zu service processes); %llu wrong answers, %llu connections closed by the service\n",
      static_cast<double>(answered) / seconds, static_cast<unsigned long long>(answered), seconds,
      connections, p.p50_ms, p.p99_ms, p.max_ms, ports.size(), static_cast<unsigned long long>(errors),
      static_cast<unsigned long long>(reconnects));
  return errors == 0 && answered > 0 ? 0 : 1;
}

// A socket that holds the service without a finished request.
struct SlowSocket {
  int fd = -1;
  bool trickles = false;
  int lines = 0;
};

int SlowClients(int port, int songs, int idle, int trickle, int seconds, double* stop_s,
                const std::function<double()>& stop) {
  std::vector<SlowSocket> slow(static_cast<size_t>(idle + trickle));
  for (size_t i = 0; i < slow.size(); ++i) slow[i].trickles = i >= static_cast<size_t>(idle);
  uint64_t reopened = 0;
  auto open = [&](SlowSocket& s) {
    s.fd = Connect(port);
    s.lines = 0;
    if (s.fd >= 0 && s.trickles) {
      SendAll(s.fd, "GET /tavrosel_unicode/sdkv2/notify.asp?id=ZEFMANAGER01 HTTP/1.1\r\n");
    }
    return s.fd >= 0;
  };
  for (SlowSocket& s : slow) {
    if (!open(s)) {
      std::fprintf(stderr, "cannot connect to the service\n");
      return 1;
    }
  }

  // The normal client, on a thread of its own, through the client transport.
  std::atomic<bool> done{false};
  std::vector<uint32_t> latencies;
  uint64_t failed = 0;
  std::thread probe([&] {
    zef::HttpSession session({"127.0.0.1:" + std::to_string(port), "", ""});
    session.SetTimeouts(std::chrono::seconds(5), std::chrono::seconds(10));
    std::mt19937 random(7);
    std::string answer;
    while (!done) {
      int song = static_cast<int>(random() % static_cast<unsigned>(songs));
      auto start = Clock::now();
      int rc = session.Get(zef::bench::LyricsRequest(song), answer, zef::kLyricsAnswerCapacity);
      auto took = Clock::now() - start;
      if (rc != zef::kHttpOk || answer.compare(0, 3, "1@#") != 0) ++failed;
      latencies.push_back(
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
      std::this_thread::sleep_for(kProbePause);
    }
  });

  const auto end = Clock::now() + std::chrono::seconds(seconds);
  auto next_line = Clock::now() + kTrickleInterval;
  char buffer[4096];
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool line_due = Clock::now() >= next_line;
    if (line_due) next_line += kTrickleInterval;
    for (SlowSocket& s : slow) {
      ssize_t got = ::recv(s.fd, buffer, sizeof buffer, MSG_DONTWAIT);
      bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
      if (!closed && line_due && s.trickles) {
        closed = !SendAll(s.fd, "X-Slow-" + std::to_string(++s.lines) + ": a\r\n");
      }
      if (closed) {
        ::close(s.fd);
        ++reopened;
        if (!open(s)) return 1;
      }
    }
  }
  done = true;
  probe.join();
  // Stop the service while the slow sockets are still open.
  *stop_s = stop();
  for (SlowSocket& s : slow) ::close(s.fd);

  Percentiles p = Summarise(latencies);
  const uint64_t slow_answers =
      static_cast<uint64_t>(std::count_if(latencies.begin(), latencies.end(), [](uint32_t us) {
        return std::chrono::microseconds(us) > kSlowAnswer;
      }));
  std::printf(
      "slow clients: %d idle and %d trickling sockets held %d s (%llu reopened after the service closed "
      "them); normal client: %zu queries, %llu failed, %llu over 100 ms, latency p50 %.2f ms, p99 %.2f ms, "
      "max %.2f ms; stopped %.3f s after SIGTERM\n",
      idle, trickle, seconds, static_cast<unsigned long long>(reopened), latencies.size(),
      static_cast<unsigned long long>(failed), static_cast<unsigned long long>(slow_answers), p.p50_ms,
      p.p99_ms, p.max_ms, *stop_s);
  return failed == 0 && !latencies.empty() ? 0 : 1;
}

// Fills `library` with songs 0 .. songs-1. A new PostgreSQL library is
// filled through a temporary SQLite one in `scratch` and a copy (COPY is far
// faster than a statement for each song).
bool Fill(zef::LyricsLibrary& library, const std::string& db, int songs, const std::string& scratch) {
  const auto start = Clock::now();
  bool ok = false;
  if (zef::IsPostgresUri(db) && library.SongCount() == 0) {
    std::string error;
    const std::string file = scratch + "/fill.sqlite";
    std::unique_ptr<zef::LyricsLibrary> local = zef::OpenLibraryAt(file, &error, false);
    ok = local && zef::bench::FillLibrary(*local, songs);
    std::fprintf(stderr, "%d songs made in SQLite in %.1f s\n", songs, Seconds(Clock::now() - start));
    ok = ok && local->CopyTo(library, nullptr, &error);
    if (!ok) std::fprintf(stderr, "cannot fill the library: %s\n", error.c_str());
    std::error_code ec;
    fs::remove(file, ec);
  } else {
    ok = zef::bench::FillLibrary(library, songs);
    if (!ok) std::fprintf(stderr, "cannot fill the library\n");
  }
  if (ok) std::fprintf(stderr, "library of %d songs made in %.1f s\n", songs, Seconds(Clock::now() - start));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zef-service-load: a bounded load on zef-lyricsd over loopback"};
  std::string lyricsd = (fs::read_symlink("/proc/self/exe").parent_path() / "zef-lyricsd").string();
  std::string db;
  int songs = zef::bench::kLibrarySongs;
  int seconds = 5;
  int connections = 32;
  int processes = 1;
  int idle = 0;
  int trickle = 0;
  int port = 0;
  app.add_option("--lyricsd", lyricsd, "the zef-lyricsd program")->capture_default_str();
  app.add_option("--db", db,
                 "keep the generated library in this file or PostgreSQL database (URI; reused when it "
                 "holds the songs)");
  app.add_option("--songs", songs, "songs in the library")
      ->capture_default_str()
      ->check(CLI::Range(1, 10000000));
  app.add_option("--seconds", seconds, "how long the load runs")
      ->capture_default_str()
      ->check(CLI::Range(1, 600));
  app.add_option("--connections", connections, "keep-alive connections of the throughput load")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000));
  app.add_option("--processes", processes, "zef-lyricsd processes over the one library (throughput load)")
      ->capture_default_str()
      ->check(CLI::Range(1, 64));
  app.add_option("--idle", idle, "idle sockets (slow clients)")->check(CLI::Range(0, 5000));
  app.add_option("--trickle", trickle, "trickling sockets (slow clients)")->check(CLI::Range(0, 5000));
  app.add_option("--port", port, "use the service running on this loopback port")
      ->check(CLI::Range(1, 65535));
  CLI11_PARSE(app, argc, argv);
  if (processes > 1 && !zef::IsPostgresUri(db)) {
    std::fprintf(stderr, "--processes wants a PostgreSQL library (--db postgresql://...)\n");
    return 2;
  }

  std::string pattern = (fs::temp_directory_path() / "zef-load-XXXXXX").string();
  const std::string folder = mkdtemp(pattern.data());
  if (db.empty()) db = folder + "/lyrics.sqlite";
  const std::string shown = zef::IsPostgresUri(db) ? zef::RedactedUri(db) : db;
  {
    std::string error;
    std::unique_ptr<zef::LyricsLibrary> library = zef::OpenLibraryAt(db, &error, false);
    if (!library) {
      std::fprintf(stderr, "%s: %s\n", shown.c_str(), error.c_str());
      return 1;
    }
    if (library->SongCount() < songs && !Fill(*library, db, songs, folder)) return 1;
    std::printf("library: %lld songs in %s\n", static_cast<long long>(library->SongCount()), shown.c_str());
  }

  std::printf("load average before: %s; %u cores\n", LoadAverage().c_str(),
              std::thread::hardware_concurrency());
  int rc = 1;
  if (port != 0) {
    double stop_s = 0;
    rc = idle > 0 || trickle > 0
             ? SlowClients(port, songs, idle, trickle, seconds, &stop_s, [] { return 0.0; })
             : Throughput({port}, songs, connections, seconds);
  } else if (idle > 0 || trickle > 0) {
    Daemon daemon(lyricsd, db);
    if (daemon.Port() <= 0) {
      std::fprintf(stderr, "%s did not start\n", lyricsd.c_str());
    } else {
      double stop_s = 0;
      rc = SlowClients(daemon.Port(), songs, idle, trickle, seconds, &stop_s,
                       [&daemon] { return daemon.Stop(); });
    }
  } else {
    std::vector<std::unique_ptr<Daemon>> daemons;
    std::vector<int> ports;
    for (int i = 0; i < processes; ++i) {
      daemons.push_back(std::make_unique<Daemon>(lyricsd, db));
      if (daemons.back()->Port() > 0) ports.push_back(daemons.back()->Port());
    }
    if (ports.size() != daemons.size()) {
      std::fprintf(stderr, "%s did not start\n", lyricsd.c_str());
    } else {
      rc = Throughput(ports, songs, connections, seconds);
    }
  }
  std::printf("load average after: %s\n", LoadAverage().c_str());
  std::error_code ec;
  fs::remove_all(folder, ec);
  return rc;
}
