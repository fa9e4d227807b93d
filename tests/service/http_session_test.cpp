// SPDX-License-Identifier: GPL-3.0-or-later
// The transport against the real service, and against a scripted server
// for the answers and failures the real one never gives.
#include "service/http_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/code_page.h"
#include "running_service.h"
#include "scripted_server.h"
#include "service/request_exception.h"
#include "service/url_request.h"

namespace zef {
namespace {

using test::HttpReply;
using test::RunningService;
using test::ScriptedServer;

std::string Cp(const char* utf8) { return AnsiCodePage().FromUtf8(utf8); }

std::unique_ptr<HttpSession> SessionFor(const std::string& host_port) {
  auto session = std::make_unique<HttpSession>(std::array<std::string, 3>{host_port, "", ""});
  session->SetTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(2000));
  return session;
}

TEST(HttpSession, AHundredQueriesUseOneConnection) {
  RunningService s;
  s.Add("Artist", "Title", 0, "[00:01:00]x\r\n");
  std::string answer;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(s.session.Get("tavrosel_unicode/sdkv2/find_sdk_search.asp?name=Artist&title=", answer, 65535),
              kHttpOk);
    ASSERT_EQ(answer, "1@#Artist@#Title@#");
  }
  // Counted on both ends: libcurl's new connections, the server's accepts.
  EXPECT_EQ(s.session.ConnectionsMade(), 1);
  EXPECT_EQ(s.service->ConnectionsAccepted(), 1u);
  EXPECT_EQ(s.service->RequestsAnswered(), 100u);

  // A server switch drops the connection; the next server has no name.
  s.session.SwitchServer();
  EXPECT_EQ(s.session.ServerIndex(), 1);
  EXPECT_EQ(s.session.Get("x?a=b", answer, 100), kHttpConnectError);
  s.session.SetServers({s.HostPort(), "", ""});
  EXPECT_EQ(s.session.Get("tavrosel_unicode/sdkv2/config.asp?id=X", answer, 128), kHttpOk);
  EXPECT_EQ(answer, "1");
  EXPECT_EQ(s.session.ConnectionsMade(), 2);
}

TEST(HttpSession, SendsTheEncodedRequestLineAndAgent) {
  ScriptedServer server(HttpReply("<h>1"));
  auto session = SessionFor(server.HostPort());
  std::string answer;
  ASSERT_EQ(session->Get("p/q.asp?name=A\tB&title=" + Cp("가"), answer, 100), kHttpOk);
  EXPECT_EQ(answer, "1");
  ASSERT_TRUE(server.WaitForRequests(1));
  const std::string request = server.Requests()[0];
  // The blank of "% 9" travels as %20 in the request line.
  EXPECT_EQ(request.substr(0, request.find("\r\n")),
            "GET /p/q.asp?name=%41%%209%42&title=%ea%b0%80 HTTP/1.1");
  EXPECT_NE(request.find("\r\nUser-Agent: RODEZODO\r\n"), std::string::npos);
}

TEST(HttpSession, UnwrapsTheHead) {
  struct Case {
    std::string body;
    std::string answer;
  } cases[] = {
      {"<zef>\r\npayload", "payload"},
      {"<zef>\npayload", "payload"},
      {"<zef>payload", "payload"},
      {"<zef>\r\n\r\npayload", "\r\npayload"},  // one CR and one LF only
      {"no head at all", ""},
      {"<a><b>x", "<b>x"},  // the first ">" ends the head
      {"<h>A\xE0\xB8\x81"
       "B",
       "A?B"},                              // no such character in the code page
      {std::string("<h>ab\0cd", 8), "ab"},  // text ends at a zero byte
  };
  for (const Case& c : cases) {
    ScriptedServer server(HttpReply(c.body));
    auto session = SessionFor(server.HostPort());
    std::string answer = "old";
    EXPECT_EQ(session->Get("a?b=c", answer, 100), kHttpOk) << c.body;
    EXPECT_EQ(answer, c.answer) << c.body;
  }
}

TEST(HttpSession, CutsALongAnswerAtACharacterBoundary) {
  // Ten Hangul syllables: 20 bytes in CP949.
  std::string body = "<h>\r\n";
  for (int i = 0; i < 10; ++i) body += "\xEA\xB0\x80";
  ScriptedServer server(HttpReply(body));
  auto session = SessionFor(server.HostPort());
  char buffer[32];
  std::memset(buffer, 'Z', sizeof buffer);
  // Capacity 8: seven bytes would split the fourth character; six are kept.
  ASSERT_EQ(session->Get("a?b=c", buffer, 8), kHttpOk);
  EXPECT_EQ(std::strlen(buffer), 6u);
  for (size_t i = 8; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'Z');

  // An endless answer is not read without bound: it stops near 4 * capacity.
  std::string huge = "HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\n<h>" + std::string(2000000, 'x');
  ScriptedServer flood(huge);
  auto flooded = SessionFor(flood.HostPort());
  std::string answer;
  ASSERT_EQ(flooded->Get("a?b=c", answer, 100), kHttpOk);
  EXPECT_EQ(answer, std::string(99, 'x'));
}

TEST(HttpSession, FailuresComeBackAsCodesThatSayWhatHappened) {
  struct Case {
    const char* what;
    std::string reply;
    bool silent;
    int code;
    std::string failure;  // "PORT" stands for the server's port
  } cases[] = {
      {"closed mid-answer", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<h>\r\n1@#[Tollvan", false,
       kHttpSendError, "the connection was closed after 16 of 100 bytes of the answer"},
      {"closed without an answer", "", false, kHttpSendError,
       "the service closed the connection without answering"},
      {"never answers", "", true, kHttpSendError, "no answer from http://127.0.0.1:PORT/ within 0.3 s"},
      {"an error page", HttpReply("<h>an error page", 500), false, kHttpSendError,
       "the service answered with HTTP status 500"},
      {"a redirect",
       "HTTP/1.1 302 Found\r\nLocation: http://elsewhere.example/x\r\nContent-Length: 0\r\n\r\n", false,
       kHttpSendError,
       "the service redirects to http://elsewhere.example/x (HTTP status 302), which is not followed"},
      {"no HTTP", "garbage that is no HTTP\r\n\r\n", false, kHttpSendError,
       "the answer from http://127.0.0.1:PORT/ is not HTTP"},
  };
  for (const Case& c : cases) {
    ScriptedServer server(c.reply, c.silent);
    auto session = SessionFor(server.HostPort());
    session->SetTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(300));
    std::string answer = "old";
    EXPECT_EQ(session->Get("a?b=c", answer, 100), c.code) << c.what;
    EXPECT_EQ(answer, "") << c.what;
    std::string failure = c.failure;
    if (size_t port = failure.find("PORT"); port != std::string::npos)
      failure.replace(port, 4, std::to_string(server.Port()));
    EXPECT_EQ(session->LastFailure(), failure) << c.what;
  }

  std::string answer;
  auto refused = SessionFor("127.0.0.1:1");
  EXPECT_EQ(refused->Get("a?b=c", answer, 100), kHttpConnectError);
  EXPECT_EQ(refused->LastFailure(), "no connection to http://127.0.0.1:1/: connection refused");
  HttpSession unnamed;
  EXPECT_EQ(unnamed.Get("a?b=c", answer, 100), kHttpConnectError);
  EXPECT_EQ(unnamed.LastFailure(), "no lyrics service host is set");
  HttpSession too_long({std::string(300, 'h'), "", ""});
  EXPECT_EQ(too_long.Get("a?b=c", answer, 100), kHttpConnectError);
  char one[1];
  EXPECT_EQ(refused->Get("a?b=c", one, 0), kHttpRequestError);
  EXPECT_EQ(refused->Get("", answer, 100), kHttpRequestError);
  // A success forgets the last failure.
  ScriptedServer fine(HttpReply("<h>1"));
  refused->SetServers({fine.HostPort(), "", ""});
  EXPECT_EQ(refused->Get("a?b=c", answer, 100), kHttpOk);
  EXPECT_EQ(refused->LastFailure(), "");
}

TEST(HttpSession, ServerUrlsPutIpv6AddressesInBrackets) {
  EXPECT_EQ(ServerUrl("::1", 18392), "http://[::1]:18392/");
  EXPECT_EQ(ServerUrl("127.0.0.1", 8390), "http://127.0.0.1:8390/");
  EXPECT_EQ(ServerUrl("[::1]:18392"), "http://[::1]:18392/");
  EXPECT_EQ(ServerUrl("::1"), "http://[::1]/");
  EXPECT_EQ(ServerUrl("lyrics.example:8390"), "http://lyrics.example:8390/");
  EXPECT_EQ(ServerUrl("http://www.example.com//"), "http://www.example.com/");
}

TEST(HttpSession, TheProcessWideTransport) {
  RunningService s;
  Transport().SetServers({s.HostPort(), "", ""});
  std::string answer;
  EXPECT_EQ(HttpGet("tavrosel_unicode/sdkv2/config.asp?id=X", answer, 128), kHttpOk);
  EXPECT_EQ(answer, "1");
  SwitchServer();
  EXPECT_EQ(HttpGet("tavrosel_unicode/sdkv2/config.asp?id=X", answer, 128), kHttpConnectError);
  CloseTransport();
  Transport().SetServers({"", "", ""});
}

TEST(PostForm, WritesTheRequestByteForByte) {
  ScriptedServer server(HttpReply("<h>1"));
  const std::string url = "http://localhost:" + std::to_string(server.Port()) + "/Up/marking.asp";
  ASSERT_EQ(PostForm(url, "name=x&b="), 1);
  ASSERT_TRUE(server.WaitForRequests(1));
  const std::string expected =
      std::string(
          "POST /Up/marking.asp HTTP/1.0\r\n"
          "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
          "application/vnd.ms-excel, application/msword, application/vnd.ms-powerpoint, "
          "*/*\r\n"
          "Accept-Language: en-us\r\n"
          "Accept-Encoding: gzip, deflate\r\n"
          "User-Agent: Mozilla/4.0\r\n"
          "Content-Length: 12\r\n"
          "Host: LOCALHOST\r\n"
          "Content-Type: application/x-www-form-urlencoded\r\n"
          "\r\n"
          "name=%78&b=") +
      '\0';
  EXPECT_EQ(server.Requests()[0], expected);

  // Without a body: a GET with an empty path made "/".
  ScriptedServer plain(HttpReply("<h>1"));
  SendRequest("http://127.0.0.1:" + std::to_string(plain.Port()), "", "");
  ASSERT_TRUE(plain.WaitForRequests(1));
  EXPECT_EQ(plain.Requests()[0].substr(0, 16), "GET / HTTP/1.0\r\n");
}

}  // namespace
}  // namespace zef
