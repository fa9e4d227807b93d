// SPDX-License-Identifier: GPL-3.0-or-later
// zef search and zef fetch, end to end: the built-in service over a library
// in a temporary data folder, and a service chosen with --service.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "running_service.h"
#include "scripted_server.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using Result = test::CommandResult;

// Runs zef with HOME and XDG_DATA_HOME in `home`, never the real ones.
Result Zef(const test::TempDir& home, const std::string& args) {
  // The environment settings go in front of the command line, each path in single quotes so a
  // temporary folder with spaces stays one shell word; both point into `home`, so the user's own
  // library is never read or written.
  return test::RunZef(args, true, "HOME='" + home.Folder() + "' XDG_DATA_HOME='" + home.Path("data") + "' ");
}

// Without --service the built-in library is created and seeded on first use; an empty artist with
// the title 아리랑 finds two songs, printed as number, artist and title separated by tabs.
TEST(ZefServiceCommands, TheBuiltInServiceSeedsTheUsersLibrary) {
  test::TempDir home;
  Result r = Zef(home, "search '' '아리랑'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "1\t민요\t아리랑\n2\t민요\t진도 아리랑\n");
  EXPECT_TRUE(std::filesystem::exists(home.Path("data/zef/lyrics.sqlite")));

  r = Zef(home, "fetch --synced 'Jane Taylor' 'twinkle, twinkle, little star'");
  ASSERT_EQ(r.status, 0) << r.out;
  // rfind with position 0 only matches at the start, so this checks that the synced output begins
  // with the time-tagged line, not that the line appears somewhere.
  EXPECT_EQ(r.out.rfind("[00:01:00]Twinkle, twinkle, little star,\n", 0), 0u) << r.out;

  // The parsed display text: every piece on a row of its own, no time tags.
  r = Zef(home, "--model MODEL3 fetch 'Robert Burns' 'Auld Lang Syne'");
  ASSERT_EQ(r.status, 0) << r.out;
  std::string joined;
  for (char c : r.out) {
    if (c != '\n') joined += c;
  }
  EXPECT_EQ(joined.rfind("Should auld acquaintance be forgot,And never brought to mind?", 0), 0u) << r.out;
  EXPECT_EQ(r.out.find('['), std::string::npos);

  // Answers the service gives as errors exit with status 1 and print its message; a fetch with one
  // argument instead of two exits with 2.
  r = Zef(home, "fetch 'Nobody' 'Nothing'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("No Result or too many result."), std::string::npos);
  r = Zef(home, "search ' ' ''");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Parameter Error!"), std::string::npos);
  r = Zef(home, "search nobody ''");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("No Result!"), std::string::npos);
  EXPECT_EQ(Zef(home, "fetch onlyone").status, 2);
}

// The lyrics live only in this in-process service, and lowercase "tester song" is expected to find
// the stored "Tester" and "Song".
TEST(ZefServiceCommands, ServiceOptionChoosesTheServer) {
  test::RunningService s;
  s.Add("Tester", "Song", 0, "[00:01:00]Only here\r\n");
  test::TempDir home;
  Result r = Zef(home, "--service " + s.HostPort() + " fetch tester song");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "Only here\n");
  // The built-in library was not even created.
  EXPECT_FALSE(std::filesystem::exists(home.Path("data/zef/lyrics.sqlite")));
  // Nothing listens on port 1 of the loopback address, so the connection is refused.
  r = Zef(home, "--service 127.0.0.1:1 search a b");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Internet Connect Error!"), std::string::npos);
}

// Each case starts its own scripted server that sends the fixed reply; the mark cases expect the
// song's path in front of the message.
TEST(ZefServiceCommands, FailuresSayWhatHappened) {
  test::TempDir home;
  const std::string song = home.Path("song.mp3");
  // A copy in the temporary folder is marked, so the file in the test data is never changed.
  std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/mp3/id3v2-id3v1.mp3", song);
  struct Case {
    std::string reply;  // the scripted service's; empty: none listens
    std::string command;
    std::string line;
  } cases[] = {
      {test::HttpReply("<h>oops", 500), "search a b",
       "UnKnown Error! (the service answered with HTTP status 500)"},
      {" ", "mark --pace 0 '" + song + "'",
       song + ": UnKnown Error! (the answer from http://127.0.0.1:PORT/ is not HTTP)"},
      {"HTTP/1.1 301 Moved\r\nLocation: http://elsewhere.example/\r\nContent-Length: 0\r\n\r\n",
       "mark --pace 0 '" + song + "'",
       song +
           ": UnKnown Error! (the service redirects to http://elsewhere.example/ (HTTP status 301), which is "
           "not followed)"},
      {test::HttpReply("<h>\r\n#"), "mark --pace 0 '" + song + "'",
       song + ": UnKnown Error! (the service's answer \"#\" is none the protocol knows)"},
      {"", "fetch a b", "Internet Connect Error! (no connection to http://127.0.0.1:1/: connection refused)"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<test::ScriptedServer> server;
    std::string host = "127.0.0.1:1";
    // An empty reply starts no server, so the host stays at port 1, where the connection is
    // refused.
    if (!c.reply.empty()) {
      server = std::make_unique<test::ScriptedServer>(c.reply);
      host = server->HostPort();
    }
    std::string line = c.line;
    if (size_t port = line.find("PORT"); port != std::string::npos) line.replace(port, 4, host.substr(10));
    Result r = Zef(home, "--service " + host + " " + c.command);
    EXPECT_EQ(r.status, 1) << c.command;
    // The added newline makes the expected text match a whole line up to its end, not just its
    // start.
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace zef
