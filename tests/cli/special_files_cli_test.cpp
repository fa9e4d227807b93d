// SPDX-License-Identifier: GPL-3.0-or-later
// Things with a music file's name that are no regular files: every command
// refuses them at once and never waits on them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

TEST(SpecialFilesCli, EveryCommandRefusesAFifoWithoutWaiting) {
  test::TempDir dir;
  const std::string lyrics = dir.Write("l.txt", "[00:00:50]words\r\n");
  for (const char* name : {"fifo.mp3", "fifo.ogg", "fifo.wma"}) {
    const std::string fifo = dir.Path(name);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& command :
         {"info " + fifo, "show " + fifo, "mark-text " + fifo + " " + lyrics, "delete --pace 0 " + fifo,
          "export " + fifo + " -o " + dir.Path("out.lrc"), "shift --later 1 " + fifo,
          "--service 127.0.0.1:9 mark --pace 0 " + fifo}) {
      SCOPED_TRACE(command);
      // A command that waits on the FIFO is ended after 20 s (status 124).
      const test::CommandResult r = test::RunZef(command, true, "timeout 20 ");
      EXPECT_EQ(r.status, 1) << r.out;
    }
  }
}

TEST(SpecialFilesCli, InfoOnAFolderNamedLikeAMusicFileFails) {
  test::TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("x.mp3").c_str(), 0755), 0);
  const test::CommandResult r = test::RunZef("info " + dir.Path("x.mp3"), true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, dir.Path("x.mp3") + ": cannot be read\n");
}

}  // namespace
}  // namespace zef
