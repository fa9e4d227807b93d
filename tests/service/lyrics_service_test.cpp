// SPDX-License-Identifier: GPL-3.0-or-later
// The service's answers, its refusals, and the zef-lyricsd program.
#include "service/lyrics_service.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "raw_client.h"
#include "running_service.h"
#include "service/lyrics_client.h"
#include "service/lyrics_payload.h"
#include "service/query_encoding.h"
#include "support/lyrics_daemon.h"

namespace zef {
namespace {

using test::Backend;
using test::LyricsDaemon;
using test::RunningService;

// The service's answers over each backend.
class ServiceAnswers : public testing::TestWithParam<Backend> {};
ZEF_INSTANTIATE_FOR_BACKENDS(ServiceAnswers);

const std::string kPrefix = "/tavrosel_unicode/sdkv2/";

std::string Page(const std::string& page) { return kPrefix + page; }

// Every answer, found or not, begins with LyricsAnswers::kAnswerHead.
TEST_P(ServiceAnswers, EveryAnswerHasTheHead) {
  RunningService s({}, false, GetParam());
  s.Add("Ann", "Tale", 61, "[00:01:00]x\r\n");
  LyricsAnswers& answers = s.service->Answers();
  const std::string head(LyricsAnswers::kAnswerHead);
  // Targets as the client writes them.
  auto wire = [](const std::string& request) { return "/" + EncodeQuery(kPrefix.substr(1) + request); };
  // "1@#" is an exact match on the tag values and "4@#" an exact match on the file-name values.
  // There, "*****" counts as empty and the page name's case is ignored. "2" and "3" are candidate
  // counts from t_name/t_title and from f_name/f_title. A candidate line carries its play-time
  // suffix and its score, here 91.
  struct Case {
    std::string target;
    std::string after_head;
  } cases[] = {
      {wire("lyrics_sdk.asp?name=Ann&title=Tale&t_name=&t_title=&f_name=&f_title="), "1@#"},
      {wire("LYRICS_SDK.ASP?name=*****&title=&f_name=ANN&f_title=TALE"), "4@#"},
      {wire("lyrics_sdk.asp?name=Z&title=Z"), "0"},
      {wire("lyrics_sdk.asp?name=Z&title=Z&t_name=ann&t_title=tales"), "2"},
      {wire("lyrics_sdk.asp?name=Z&title=Z&f_name=ann&f_title=tales"), "3"},
      {wire("find_sdk_lyrics.asp?name=Ann&title=Tales"), "1@#Ann@#Tale (1:01)@#91@#"},
      {wire("find_sdk_lyrics.asp?name=Z&title=Z"), "0@#"},
      {wire("find_sdk_search.asp?name=&title="), "0@#"},
      {wire("notify.asp?id=X"), "ZEF lyrics service"},
      {wire("config.asp?id=X"), "1"},
  };
  for (const Case& c : cases) {
    ServiceReply r = answers.Get(c.target);
    EXPECT_EQ(r.status, 200) << c.target;
    EXPECT_EQ(r.body.substr(0, head.size()), head) << c.target;
    EXPECT_EQ(r.body.substr(head.size(), c.after_head.size()), c.after_head) << c.target;
  }
  // The version file lies outside the unicode prefix and is XML with a version attribute.
  ServiceReply version = answers.Get("/tavrosel/sdkv2/halvorn.xml");
  EXPECT_EQ(version.status, 200);
  EXPECT_EQ(version.body.find("<?xml"), 0u);
  EXPECT_NE(version.body.find("version=\"0.1.0\""), std::string::npos);
}

// A missing or bad query gives 400: a broken escape, non-UTF-8 text on the search page, or an
// over-long value. A page known only for POST gives 405. Unknown pages, including the bare prefix,
// give 404.
TEST_P(ServiceAnswers, RefusesMalformedRequests) {
  RunningService s({}, false, GetParam());
  LyricsAnswers& answers = s.service->Answers();
  struct Case {
    std::string target;
    int status;
  } cases[] = {
      {Page("lyrics_sdk.asp"), 400},                                 // no query
      {Page("lyrics_sdk.asp?name=%zz"), 400},                        // not an encoded byte
      {Page("find_sdk_search.asp?name=%ff"), 400},                   // not UTF-8
      {Page("lyrics_sdk.asp?name=" + std::string(3000, 'x')), 400},  // too long
      {Page("notify.asp?id=%4"), 400},
      {Page("marking.asp"), 405},
      {Page("other.asp?x=1"), 404},
      {"/", 404},
      {"/tavrosel_unicode/sdkv2/", 404},
  };
  for (const Case& c : cases) EXPECT_EQ(answers.Get(c.target).status, c.status) << c.target;
  EXPECT_EQ(answers.Post(Page("lyrics_sdk.asp"), "", "x").status, 405);
  EXPECT_EQ(answers.Post("/elsewhere", "", "x").status, 404);
  EXPECT_EQ(answers.Post(Page("marking.asp"), "contents=%zz", "x").status, 400);
  EXPECT_EQ(answers.Post(Page("marking.asp"), "singer=" + std::string(3000, 'a'), "x").status, 400);
  // A body of 2 << 20 bytes, 2 MiB, is refused as too large.
  EXPECT_EQ(answers.Post(Page("marking.asp"), std::string(2 << 20, 'a'), "x").status, 413);
  // None of the refused posts was stored.
  EXPECT_EQ(s.library->UploadCount(), 0);
}

// Sends raw bytes and returns the status line of the answer; with
// `give_up` the client closes its side at once.
std::string RawRequest(int port, const std::string& bytes, bool give_up = false) {
  test::RawClient client(port);
  // With `give_up`, the write side is shut at once. An answer without a status line yields "".
  if (!client.Connected()) return "no connection";
  client.Send(bytes);
  if (give_up) client.EndSending();
  return test::StatusLineOf(client.ReadAnswer());
}

TEST(ServiceWire, StaysUpAfterGarbageOnTheWire) {
  ServiceSettings settings;
  settings.body_timeout = std::chrono::seconds(1);  // the time it gives a client to send what it announced
  RunningService s(settings);
  // Each kind of broken request gets its own status, and the last request shows that the service
  // still answers.
  EXPECT_EQ(RawRequest(s.port, "GARBAGE\r\n\r\n"), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(RawRequest(s.port, "GET /" + std::string(10000, 'a') + " HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 414 URI Too Long");
  // A huge Content-Length is refused before any body is read.
  EXPECT_EQ(
      RawRequest(s.port, "POST " + Page("marking.asp") + " HTTP/1.0\r\nContent-Length: 99999999\r\n\r\n"),
      "HTTP/1.1 413 Payload Too Large");
  // "%%20" is not a valid escape.
  EXPECT_EQ(RawRequest(s.port, "GET " + Page("lyrics_sdk.asp?name=%%20%20") + " HTTP/1.1\r\n\r\n"),
            "HTTP/1.1 400 Bad Request");
  // A client that sends half a request and goes away.
  EXPECT_EQ(RawRequest(s.port, "GET /tavrosel_unicode/sdkv2/notify.asp", true), "");
  std::string answer;
  // The session's path has no leading slash, and the answer's capacity is 128.
  EXPECT_EQ(s.session.Get("tavrosel_unicode/sdkv2/config.asp?id=X", answer, 128), kHttpOk);
  EXPECT_EQ(answer, "1");
}

// zef-lyricsd over each backend.
class ZefLyricsdOver : public testing::TestWithParam<Backend> {
 protected:
  test::LibraryPlaces places{GetParam()};
};
ZEF_INSTANTIATE_FOR_BACKENDS(ZefLyricsdOver);

TEST_P(ZefLyricsdOver, ServesItsLibraryAndStopsOnSignal) {
  // The daemon prints a first line that names its song count. A port of 0 or less means it did not
  // start, and the first line says why.
  LyricsDaemon daemon(places.New(), "--uploads off --notice 'Hello there'");
  ASSERT_GT(daemon.Port(), 0) << daemon.FirstLine();
  EXPECT_NE(daemon.FirstLine().find(" songs from "), std::string::npos);

  HttpSession session({"127.0.0.1:" + std::to_string(daemon.Port()), "", ""});
  session.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));
  LyricsClient client(session);
  std::string answer;
  // The demo songs are there.
  ASSERT_EQ(client.FetchLyricsFor("Robert Burns", "Auld Lang Syne", answer), 0);
  std::string lyrics;
  ASSERT_EQ(UnwrapLyrics(answer.substr(3), lyrics, 65535), kUnwrapOk);
  EXPECT_NE(lyrics.find("Should auld acquaintance be forgot"), std::string::npos);
  ASSERT_EQ(client.FetchNotice(answer), 0);
  EXPECT_EQ(answer, "Hello there");
  bool enabled = true;
  ASSERT_EQ(client.QueryUploadEnabled(enabled), 0);
  // "--uploads off" shows up as uploads disabled.
  EXPECT_FALSE(enabled);
  session.Close();
  // A zero result is the daemon's clean exit.
  EXPECT_EQ(daemon.Stop(), 0);
}

TEST(ZefLyricsd, NamesAnIpv6AddressInBrackets) {
  test::TempDir dir;
  // Port 0 on [::1] lets the system pick. The first line must show the address in brackets.
  LyricsDaemon daemon(dir.Path("lib.sqlite"), "", "[::1]:0");
  if (daemon.Port() <= 0) GTEST_SKIP() << "no IPv6 loopback here: " << daemon.FirstLine();
  EXPECT_NE(daemon.FirstLine().find(" on http://[::1]:" + std::to_string(daemon.Port()) + "/\n"),
            std::string::npos)
      << daemon.FirstLine();
  // And it serves there.
  HttpSession session({"[::1]:" + std::to_string(daemon.Port()), "", ""});
  session.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));
  std::string answer;
  EXPECT_EQ(LyricsClient(session).FetchNotice(answer), kHttpOk) << session.LastFailure();
  session.Close();
  EXPECT_EQ(daemon.Stop(), 0);
}

// The broken .lrc makes the import exit with 1, yet the good file is still imported. The .txt file
// is ignored despite valid LRC content.
TEST_P(ZefLyricsdOver, ImportsLrcFilesAndRefusesBadOptions) {
  test::TempDir& dir = places.dir;
  const std::string db = places.New();
  dir.Write("Some Artist - Some Song.lrc", "[00:01.00]one\n[00:02.00]two\n");
  dir.Write("broken.lrc", "no tags, no times\n");
  dir.Write("ignored.txt", "[ar:X]\n[ti:Y]\n[00:01.00]z\n");
  const std::string bin = std::string(ZEF_BIN_DIR) + "/zef-lyricsd";
  auto run = [](const std::string& command) {
    // Output is discarded, and a run that did not exit normally counts as -1.
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // One file could not be read as a song: the import says so in its status.
  EXPECT_EQ(run(bin + " import --db '" + db + "' '" + dir.Folder() + "'"), 1);
  std::string error;
  auto library = OpenLibraryAt(db, &error);
  ASSERT_TRUE(library) << error;
  std::optional<LibrarySong> song;
  ASSERT_EQ(library->FindExact("some artist", "some song", &song), LibraryStatus::kOk);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->lyrics, "[00:01:00]one\r\n[00:02:00]two\r\n");
  ASSERT_EQ(library->FindExact("X", "Y", &song), LibraryStatus::kOk);
  EXPECT_FALSE(song);

  EXPECT_EQ(run(bin + " import --db '" + db + "' '" + dir.Path("Some Artist - Some Song.lrc") + "'"), 0);
  // Bad option values exit with 2, while a database file that cannot be opened exits with 1.
  EXPECT_EQ(run(bin + " --listen nowhere --db '" + db + "'"), 2);
  EXPECT_EQ(run(bin + " --uploads maybe"), 2);
  EXPECT_EQ(run(bin + " --db '" + dir.Write("bad.sqlite", std::string(2048, 'b')) + "' --listen 127.0.0.1:0"),
            1);
}

}  // namespace
}  // namespace zef
