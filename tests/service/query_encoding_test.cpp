// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/query_encoding.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "service/name_helpers.h"
#include "service/request_exception.h"
#include "service/url_request.h"
#include "service/wire_params.h"

namespace zef {
namespace {

std::string Cp(const char* utf8) { return AnsiCodePage().FromUtf8(utf8); }

TEST(EncodeQuery, EncodesEveryValueByteAndKeepsTheRest) {
  struct Case {
    std::string request;
    std::string wire;
  } cases[] = {
      {"p/a.asp?name=AB&title=", "p/a.asp?name=%41%42&title="},
      // A tab is a byte below 0x10: padded with a blank, not a zero.
      {"a?x=\t1", "a?x=% 9%31"},
      // The caller's escape of "&" is encoded once more.
      {"a?x=" + EscapeValue("A&B"), "a?x=%41%25%32%36%42"},
      {"a?x=" + EscapeValue(""), "a?x=%2a%2a%2a%2a%2a"},
      // "=" inside a value belongs to the value; names are copied.
      {"a?k=1=2&&v", "a?k=%31%3d%32&&v"},
      // CP949 text travels as UTF-8: 가 is EA B0 80.
      {"a?x=" + Cp("가"), "a?x=%ea%b0%80"},
      {"no/query/mark=1", "no/query/mark=1"},
      {"p?a=b?c", "p?a=%62%3f%63"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeQuery(c.request), c.wire) << c.request;
}

TEST(EncodeQuery, StaysWithinItsBounds) {
  // 300 characters: only the first 260 UTF-16 units are converted.
  std::string request = "p?v=" + std::string(296, 'x');
  EXPECT_EQ(EncodeQuery(request).size(), 4 + 256 * 3u);
  // 200 Hangul syllables are 600 UTF-8 bytes: with the 5 bytes before them
  // cut to 520, which would split the 172nd character: 171 are kept.
  std::string hangul;
  for (int i = 0; i < 200; ++i) hangul += Cp("가");
  std::string wire = EncodeQuery("p?v=x" + hangul);
  EXPECT_EQ(wire.size(), 4 + 3 + 171 * 9u);
  EXPECT_EQ(wire.substr(wire.size() - 9), "%ea%b0%80");
  // A small capacity leaves out whole encoded bytes only.
  EXPECT_EQ(EncodeQuery("p?v=ABC", 12), "p?v=%41%42");
}

TEST(EncodeForm, EndsWithOneCountedZeroByte) {
  std::string body = EncodeForm("name=x&b=");
  EXPECT_EQ(body, std::string("name=%78&b=\0", 12));
  EXPECT_EQ(EncodeForm(""), std::string("\0", 1));
  EXPECT_EQ(EncodeForm("contents=" + Cp("아") + "&"), std::string("contents=%ec%95%84&\0", 20));
}

TEST(WireParams, DecodesWhatTheClientWrites) {
  // Every byte value the client can send, including the blank-padded ones,
  // as they arrive (the blank escaped as %20 by the HTTP layer, or not).
  std::string all;
  for (int b = 1; b < 128; ++b) all += static_cast<char>(b);
  all += Cp("아리랑 & *");
  std::string wire = EncodeQuery("p?v=" + EscapeValue(all));
  std::string escaped;
  for (char c : wire) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
  for (const std::string& form : {wire, escaped}) {
    auto params = ParseWireParams(form.substr(form.find('?') + 1), 4096);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->at("v"), AnsiCodePage().ToUtf8(all));
  }
  auto none = ParseWireParams("name=%2a%2a%2a%2a%2a&Title=%41", 100);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->at("name"), "");
  EXPECT_EQ(none->at("title"), "A");
}

TEST(WireParams, RefusesMalformedValues) {
  for (const char* bad : {"v=%zz", "v=%4", "v=%", "v=% ", "v=%%20%20", "v=%ff%fe", "v=%c3"}) {
    EXPECT_FALSE(ParseWireParams(bad, 100)) << bad;
  }
  EXPECT_FALSE(ParseWireParams("v=%41%41%41", 2));
  std::string many;
  for (int i = 0; i < 40; ++i) many += "a=1&";
  EXPECT_FALSE(ParseWireParams(many, 100, 32));
}

TEST(ParseUrl, SplitsSchemeHostPortAndPath) {
  auto u = ParseUrl("http://www.Example.com/Tavrosel/marking.asp");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "HTTP");
  EXPECT_EQ(u->host, "WWW.EXAMPLE.COM");
  EXPECT_EQ(u->path, "/Tavrosel/marking.asp");
  EXPECT_EQ(u->port, 80);

  u = ParseUrl("localhost:8080/x");  // the text before ":" is taken as the scheme
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "LOCALHOST");

  u = ParseUrl("host.example/a?b=c");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->scheme, "HTTP");
  EXPECT_EQ(u->host, "HOST.EXAMPLE");
  EXPECT_EQ(u->path, "/a?b=c");

  u = ParseUrl("http://127.0.0.1:8390");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->host, "127.0.0.1");
  EXPECT_EQ(u->port, 8390);
  EXPECT_EQ(u->path, "");

  EXPECT_FALSE(ParseUrl("http://" + std::string(300, 'a') + "/"));
  EXPECT_FALSE(ParseUrl("http://a/" + std::string(1100, 'p')));
}

TEST(SendRequest, ReportsEachFailureByItsCode) {
  auto code_of = [](const std::string& url) {
    try {
      SendRequest(url, "", "a=b", std::chrono::milliseconds(500));
    } catch (const CRequestException& e) {
      return e.Code();
    }
    return 0;
  };
  EXPECT_EQ(code_of("ftp://127.0.0.1/x"), CRequestException::kNotHttp);
  EXPECT_EQ(code_of("http://" + std::string(300, 'a')), CRequestException::kNotHttp);
  // Nothing listens on port 1 of the loopback address.
  EXPECT_EQ(code_of("http://127.0.0.1:1/x"), CRequestException::kConnectFailed);
  EXPECT_EQ(code_of("http://127.0.0.1:0/x"), CRequestException::kConnectFailed);
  EXPECT_EQ(PostForm("http://127.0.0.1:1/x", "a=b", std::chrono::milliseconds(500)), 0);
}

}  // namespace
}  // namespace zef
