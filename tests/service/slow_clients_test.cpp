// SPDX-License-Identifier: GPL-3.0-or-later
// Clients that connect and send nothing, or send their request a line at
// a time: they must not keep the service from answering others, they get
// deadlines, and they do not delay stopping it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "raw_client.h"
#include "running_service.h"
#include "service/lyrics_client.h"
#include "support/lyrics_daemon.h"

namespace zef {
namespace {

using test::RawClient;
using test::RunningService;

const std::string kNotify = "/tavrosel_unicode/sdkv2/notify.asp?id=X";

std::vector<std::unique_ptr<RawClient>> OpenSockets(int port, size_t count, bool trickle) {
  std::vector<std::unique_ptr<RawClient>> sockets;
  for (size_t i = 0; i < count; ++i) {
    sockets.push_back(std::make_unique<RawClient>(port));
    EXPECT_TRUE(sockets.back()->Connected());
    if (trickle) sockets.back()->Send("GET " + kNotify + " HTTP/1.1\r\n");
  }
  return sockets;
}

TEST(LyricsServiceSlowClients, IdleAndTricklingSocketsDoNotHoldBackQueries) {
  RunningService s;  // two threads
  s.Add("Ann", "Tale", 61, "[00:01:00]x\r\n");
  auto idle = OpenSockets(s.port, 40, false);
  auto trickling = OpenSockets(s.port, 10, true);

  // Normal queries for a few seconds, on the kept connection and on new
  // ones, while the slow sockets go on trickling.
  LyricsClient kept(s.session);
  for (int round = 0; round < 20; ++round) {
    HttpSession fresh({s.HostPort(), "", ""});
    fresh.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));
    LyricsClient once(fresh);
    LyricsClient& client = round % 2 == 0 ? kept : once;
    std::string answer;
    ASSERT_EQ(client.FetchLyricsFor("Ann", "Tale", answer), kHttpOk) << "round " << round;
    EXPECT_EQ(answer.substr(0, 3), "1@#");
    for (auto& t : trickling) t->Send("X-Slow: " + std::to_string(round) + "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

TEST(LyricsServiceSlowClients, DeadlinesEndRequestsThatStall) {
  ServiceSettings settings;
  settings.head_timeout = std::chrono::milliseconds(300);
  settings.body_timeout = std::chrono::milliseconds(300);
  settings.idle_timeout = std::chrono::milliseconds(300);
  RunningService s(settings);
  struct Case {
    const char* what;
    std::string sent;
    bool trickle;      // then a header line every 100 ms
    bool answered;     // a normal answer comes first
    std::string last;  // the status line of the last answer before the close; empty: none
  } cases[] = {
      {"nothing sent", "", false, false, ""},
      {"a head sent a line at a time", "GET " + kNotify + " HTTP/1.1\r\n", true, false,
       "HTTP/1.1 408 Request Timeout"},
      {"a body shorter than announced",
       "POST /tavrosel_unicode/sdkv2/marking.asp HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", false, false,
       "HTTP/1.1 408 Request Timeout"},
      {"a kept connection left idle", "GET " + kNotify + " HTTP/1.1\r\n\r\n", false, true, ""},
  };
  for (const Case& c : cases) {
    RawClient client(s.port);
    ASSERT_TRUE(client.Send(c.sent)) << c.what;
    if (c.answered) {
      EXPECT_EQ(test::StatusLineOf(client.ReadAnswer()), "HTTP/1.1 200 OK") << c.what;
    }
    // Bounded: the deadlines are far shorter than these waits.
    for (int i = 0; c.trickle && i < 50 && !client.Readable(); ++i) {
      client.Send("X-Slow: " + std::to_string(i) + "\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::string rest = client.ReadUntilClosed();
    EXPECT_TRUE(client.ClosedByServer()) << c.what;
    EXPECT_EQ(test::StatusLineOf(rest), c.last) << c.what;
  }
  // Every one of them is closed on the service's side too.
  for (int i = 0; i < 300 && s.service->OpenConnections() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(s.service->OpenConnections(), 0u);
}

TEST(ZefLyricsd, StopsOnSignalWhileClientsHoldConnections) {
  test::TempDir dir;
  test::LyricsDaemon daemon(dir.Path("lib.sqlite"));
  ASSERT_GT(daemon.Port(), 0) << daemon.FirstLine();
  auto idle = OpenSockets(daemon.Port(), 20, false);
  auto trickling = OpenSockets(daemon.Port(), 5, true);
  RawClient kept(daemon.Port());
  ASSERT_TRUE(kept.Send("GET " + kNotify + " HTTP/1.1\r\n\r\n"));
  EXPECT_EQ(test::StatusLineOf(kept.ReadAnswer()), "HTTP/1.1 200 OK");
  // The daemon does not wait for any of them (the helper kills it when it
  // has not ended within its bounded wait).
  EXPECT_EQ(daemon.Stop(), 0);
}

TEST(ZefLyricsd, RaisesItsLimitOfOpenFilesForConnections) {
  test::TempDir dir;
  // The shell names its process, which then becomes zef-lyricsd.
  const std::string command = "ulimit -Sn 256 && echo $$ && exec " + std::string(ZEF_BIN_DIR) +
                              "/zef-lyricsd --db '" + dir.Path("lib.sqlite") + "' --listen 127.0.0.1:0";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[512] = {0};
  ASSERT_NE(fgets(line, sizeof line, out), nullptr);
  const pid_t pid = std::atoi(line);
  ASSERT_NE(fgets(line, sizeof line, out), nullptr);  // serving
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string text((std::istreambuf_iterator<char>(limits)), std::istreambuf_iterator<char>());
  kill(pid, SIGTERM);
  pclose(out);
  size_t row = text.find("Max open files");
  ASSERT_NE(row, std::string::npos) << text;
  rlimit own{};
  getrlimit(RLIMIT_NOFILE, &own);
  const unsigned long expected =
      own.rlim_max == RLIM_INFINITY ? 4096 : std::min<unsigned long>(own.rlim_max, 4096);
  EXPECT_EQ(std::stoul(text.substr(row + 14)), expected) << text.substr(row, 80);
}

}  // namespace
}  // namespace zef
