// SPDX-License-Identifier: GPL-3.0-or-later
// The server's reading of requests: framing, limits and refusals, with the
// bytes arriving whole and one at a time.
#include "service/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace zef {
namespace {

using State = HttpRequestReader::State;

struct Read {
  State state;
  size_t used;
  HttpRequest request;
  int refusal;
};

Read Feed(const std::string& bytes, bool one_at_a_time, HttpLimits limits = {}) {
  HttpRequestReader reader(limits);
  size_t used = 0;
  if (one_at_a_time) {
    while (used < bytes.size() && (reader.state() == State::kHead || reader.state() == State::kBody))
      used += reader.Feed(bytes.data() + used, 1);
  } else {
    used = reader.Feed(bytes.data(), bytes.size());
  }
  return {reader.state(), used, reader.Request(), reader.Refusal()};
}

TEST(HttpRequestReader, ReadsRequestsWhateverTheirPieces) {
  struct Case {
    std::string bytes;
    std::string method, target, body;
    bool keep_alive;
  } cases[] = {
      {"GET /a?b=%41 HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/a?b=%41", "", true},
      {"\r\nGET / HTTP/1.1\nConnection: close\n\n", "GET", "/", "", false},
      {"GET / HTTP/1.0\r\n\r\n", "GET", "/", "", false},
      {"GET HTTP://lyrics.example/a?b HTTP/1.0\r\n\r\n", "GET", "/a?b", "", false},
      {"GET http://lyrics.example HTTP/1.0\r\n\r\n", "GET", "/", "", false},
      {"GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n", "GET", "/", "", true},
      {"POST /m HTTP/1.0\r\nContent-Length: 5\r\n\r\n" + std::string("a=b\0c", 5), "POST", "/m",
       std::string("a=b\0c", 5), false},
      {"POST /m HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 3\r\n\r\nabc", "POST", "/m", "abc", true},
      {"POST /m HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n",
       "POST", "/m", "abcde", true},
  };
  for (const Case& c : cases) {
    for (bool one : {false, true}) {
      // A second request follows: it is not taken.
      Read r = Feed(c.bytes + "GET /next HTTP/1.1\r\n\r\n", one);
      EXPECT_EQ(r.state, State::kDone) << c.bytes;
      EXPECT_EQ(r.used, c.bytes.size()) << c.bytes;
      EXPECT_EQ(r.request.method, c.method);
      EXPECT_EQ(r.request.target, c.target);
      EXPECT_EQ(r.request.body, c.body) << c.bytes;
      EXPECT_EQ(r.request.keep_alive, c.keep_alive) << c.bytes;
    }
  }
}

TEST(HttpRequestReader, RefusesAmbiguousFramingAndOversizedRequests) {
  HttpLimits limits;
  limits.request_line_bytes = 64;
  limits.head_bytes = 256;
  limits.header_count = 4;
  limits.body_bytes = 10;
  const std::string post = "POST /m HTTP/1.1\r\n";
  struct Case {
    std::string bytes;
    int status;
  } cases[] = {
      {post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400},
      {post + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
      {post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400},
      {post + "Content-Length: 3, 3\r\n\r\nabc", 400},
      {post + "Content-Length: -1\r\n\r\n", 400},
      {post + "Content-Length: +3\r\n\r\nabc", 400},
      {post + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501},
      {post + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n", 501},
      {"POST /m HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {post + "Transfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n", 400},
      {post + "Host: a\r\n folded\r\n\r\n", 400},
      {post + "Host : a\r\n\r\n", 400},
      {post + "Expect: 200-ok\r\n\r\n", 417},
      {"GET / HTTP/2.0\r\n\r\n", 505},
      {"GET / FTP/1.1\r\n\r\n", 400},
      {"GET  / HTTP/1.1\r\n\r\n", 400},
      {"GET x/ HTTP/1.1\r\n\r\n", 400},
      {"GET * HTTP/1.1\r\n\r\n", 400},
      {"GET /" + std::string(100, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"GET / HTTP/1.1\r\n" + std::string(300, 'X') + ": y\r\n\r\n", 431},
      {"GET / HTTP/1.1\r\nA: 1\r\nB: 1\r\nC: 1\r\nD: 1\r\nE: 1\r\n\r\n", 431},
      {post + "Content-Length: 11\r\n\r\n", 413},
      {post + "Transfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n6\r\n", 413},
  };
  for (const Case& c : cases) {
    for (bool one : {false, true}) {
      Read r = Feed(c.bytes, one, limits);
      EXPECT_EQ(r.state, State::kRefused) << c.bytes;
      EXPECT_EQ(r.refusal, c.status) << c.bytes;
      EXPECT_FALSE(r.request.keep_alive) << c.bytes;
    }
  }
}

TEST(HttpRequestReader, KnowsWhenARequestHasStartedAndWaitsForTheRest) {
  HttpRequestReader reader;
  EXPECT_FALSE(reader.Started());
  std::string part = "POST /m HTTP/1.1\r\nContent-Length: 4\r\nExpect: 100-continue\r\n\r\nab";
  EXPECT_EQ(reader.Feed(part.data(), part.size()), part.size());
  EXPECT_TRUE(reader.Started());
  EXPECT_EQ(reader.state(), State::kBody);
  EXPECT_TRUE(reader.Request().expect_continue);
  EXPECT_EQ(reader.Feed("cd", 2), 2u);
  EXPECT_EQ(reader.state(), State::kDone);
  EXPECT_EQ(reader.Request().body, "abcd");
  reader.Reset();
  EXPECT_FALSE(reader.Started());
  EXPECT_EQ(reader.state(), State::kHead);
}

}  // namespace
}  // namespace zef
