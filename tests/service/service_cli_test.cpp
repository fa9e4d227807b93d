// SPDX-License-Identifier: GPL-3.0-or-later
// zef search and zef fetch, end to end: the built-in service over a library
// in a temporary data folder, and a service chosen with --service.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "running_service.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using Result = test::CommandResult;

// Runs zef with HOME and XDG_DATA_HOME in `home`, never the real ones.
Result Zef(const test::TempDir& home, const std::string& args) {
  return test::RunZef(args, true, "HOME='" + home.Folder() + "' XDG_DATA_HOME='" + home.Path("data") + "' ");
}

TEST(ZefServiceCommands, TheBuiltInServiceSeedsTheUsersLibrary) {
  test::TempDir home;
  Result r = Zef(home, "search '' '아리랑'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "1\t민요\t아리랑\n2\t민요\t진도 아리랑\n");
  EXPECT_TRUE(std::filesystem::exists(home.Path("data/zef/lyrics.sqlite")));

  r = Zef(home, "fetch --synced 'Jane Taylor' 'twinkle, twinkle, little star'");
  ASSERT_EQ(r.status, 0) << r.out;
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

TEST(ZefServiceCommands, ServiceOptionChoosesTheServer) {
  test::RunningService s;
  s.Add("Tester", "Song", 0, "[00:01:00]Only here\r\n");
  test::TempDir home;
  Result r = Zef(home, "--service " + s.HostPort() + " fetch tester song");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "Only here\n");
  // The built-in library was not even created.
  EXPECT_FALSE(std::filesystem::exists(home.Path("data/zef/lyrics.sqlite")));
  r = Zef(home, "--service 127.0.0.1:1 search a b");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Internet Connect Error!"), std::string::npos);
}

}  // namespace
}  // namespace zef
