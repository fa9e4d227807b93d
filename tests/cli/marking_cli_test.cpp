// SPDX-License-Identifier: GPL-3.0-or-later
// zef marking files from zef-lyricsd on a loopback port, end to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "service/lyrics_library.h"
#include "support/fixtures.h"
#include "support/lyrics_daemon.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "zef/file_block.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

using ZefRun = test::CommandResult;

// Runs the zef binary with args, with stderr merged into out by default. Show passes false so that
// out holds only the JSON.
ZefRun Zef(const std::string& args, bool with_stderr = true) { return test::RunZef(args, with_stderr); }

// Each test gets a fresh temporary folder containing a lyrics database with one song, a
// zef-lyricsd serving that database on a loopback port, and an empty music folder.
class MarkingCli : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string db = dir.Path("lyrics.sqlite");
    {
      std::string error;
      auto library = LyricsLibrary::Open(db, &error, false);
      ASSERT_TRUE(library) << error;
      LibrarySong song;
      song.artist = "Some Singer";
      song.title = "Some Song";
      song.play_time_s = 2;
      // Times are written [mm:ss:cc]. 00:01:00 and 00:02:50 become time_cs 100 and 250 in the
      // checks below.
      song.lyrics = "[00:01:00]Hello there\r\n[00:02:50]General song\r\n";
      ASSERT_NE(library->PutSong(song), LyricsLibrary::PutResult::Failed);
    }
    daemon = std::make_unique<test::LyricsDaemon>(db);
    // A port of 0 or less means the daemon did not come up, and its first output line is printed.
    ASSERT_GT(daemon->Port(), 0) << daemon->FirstLine();
    // Every marking command adds this option so that it queries the local daemon.
    service = "--service 127.0.0.1:" + std::to_string(daemon->Port());
    fs::create_directory(dir.Path("music"));
  }
  // Copies a fixture into music/ under the given name and returns the new path.
  std::string Put(const std::string& fixture, const std::string& name) {
    return test::CopyFixture(dir, fixture, "music/" + name);
  }
  // Parses the output of show --json. stderr is excluded so warnings cannot break the parse.
  nlohmann::json Show(const std::string& path) {
    return nlohmann::json::parse(Zef("show --json '" + path + "'", false).out);
  }

  test::TempDir dir;
  std::unique_ptr<test::LyricsDaemon> daemon;
  std::string service;
};

// One mark run over the folder plus two loose paths. Three files are marked; each of the five
// failures gets its own line with the reason.
TEST_F(MarkingCli, MarksAFolderCountsAndNamesEveryFailure) {
  const std::string mp3 = Put("mp3/id3v2.mp3", "Some Singer - Some Song.mp3");
  const std::string ogg = Put("ogg/bare.ogg", "Some Singer - Some Song.ogg");
  const std::string wma = Put("wma/plain.wma", "Some Singer - Some Song.wma");
  Put("mp3/mpeg1-vbr-xing.mp3", "Some Singer - Some Song (vbr).mp3");
  Put("mp3/drm-wrapper.mp3", "Some Singer - Some Song (drm).mp3");
  Put("mp3/mpeg1-cbr-stereo.mp3", "Unknown - Nothing.mp3");
  const std::string flac = dir.Write("music/Some Singer - Some Song.flac", "not music");
  const std::string missing = dir.Path("missing.mp3");

  // MODEL2 has no VBR support.
  ZefRun r = Zef("--model MODEL2 " + service + " mark --pace 0 '" + dir.Path("music") + "' '" + flac + "' '" +
              missing + "'");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("3/8 file(s) marked."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("5 file(s) failed, "), std::string::npos) << r.out;
  for (const std::string& line :
       {std::string("(vbr).mp3: Not Available File!"), std::string("(drm).mp3: Sorry, You can't input lyrics, because of DRM protection."),
        std::string("Nothing.mp3: No Result!"), flac + ": Unplayable File!", missing + ": File not Existing!"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }

  for (const std::string& path : {mp3, ogg, wma}) {
    nlohmann::json block = Show(path);
    // Across this file, 100 is the state of a marked file and 5 the state of an unmarked one, as
    // the delete check below shows.
    EXPECT_EQ(block["marking_state"], 100) << path;
    EXPECT_EQ(block["model"], "MODEL2") << path;
    ASSERT_EQ(block["records"].size(), 2u) << path;
    EXPECT_EQ(block["records"][0]["time_cs"], 100);
    EXPECT_EQ(block["records"][0]["text"], "Hello there");
    EXPECT_EQ(block["records"][1]["time_cs"], 250);
    EXPECT_EQ(block["records"][1]["text"], "General song");
  }
  EXPECT_EQ(Show(ogg)["form"], "high-bit");

  // Deleting over the folder unmarks the three marked files, and the MP3 returns to state 5.
  r = Zef("delete --pace 0 '" + dir.Path("music") + "'");
  EXPECT_NE(r.out.find("3/6 file(s) unmarked."), std::string::npos) << r.out;
  EXPECT_EQ(Show(mp3)["marking_state"], 5);
}

// With --copy-to, the marked result is written as a copy of the same name under out/. The source
// keeps its size and stays at state 5.
TEST_F(MarkingCli, CopiesLeaveTheLibraryUntouched) {
  const std::string mp3 = Put("mp3/id3v2.mp3", "Some Singer - Some Song.mp3");
  const auto before = fs::file_size(mp3);
  ZefRun r = Zef(service + " mark --pace 0 --copy-to '" + dir.Path("out") + "' '" + mp3 + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(fs::file_size(mp3), before);
  EXPECT_EQ(Show(mp3)["marking_state"], 5);
  EXPECT_EQ(Show(dir.Path("out/Some Singer - Some Song.mp3"))["marking_state"], 100);
  // The copy is there now: a second run does not overwrite it, and says so.
  r = Zef(service + " mark --pace 0 --copy-to '" + dir.Path("out") + "' '" + mp3 + "'");
  // The second run exits with 1 and prints two lines: one for the name clash and one UnKnown Error
  // for the source.
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Some Song.mp3: a file of that name is in the folder already; it is not overwritten"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      r.out.find(mp3 + ": UnKnown Error! (the file cannot be opened or read, or its copy cannot be created)"),
      std::string::npos)
      << r.out;
}

// Marks a song from an LRC file, shifts its times twice, and exports it back to LRC.
TEST_F(MarkingCli, ImportShiftAndExport) {
  const std::string mp3 = Put("mp3/id3v2.mp3", "song.mp3");
  const std::string lrc = dir.Write("song.lrc", "[ti:x]\n[00:01.50]one\n[00:12.34]two\n[00:20.00]three");
  ASSERT_EQ(Zef("mark-text '" + mp3 + "' '" + lrc + "'").status, 0);
  EXPECT_EQ(Show(mp3)["records"].size(), 3u);  // the last line has no line break and is kept

  // Later by 1.5 s (12.34 s becomes 13.84 s), then earlier by 3.5 s, which
  // drops the first line (3.00 s would go below zero).
  ASSERT_EQ(Zef("shift --later 1.5 '" + mp3 + "'").status, 0);
  nlohmann::json block = Show(mp3);
  // 12.34 s is 1234 cs, plus 150 cs gives 1384.
  EXPECT_EQ(block["records"][1]["time_cs"], 1384);
  ASSERT_EQ(Zef("shift --earlier 3.5 '" + mp3 + "'").status, 0);
  block = Show(mp3);
  // Shifting earlier by 350 cs takes the first record from 300 to below zero, so it is dropped.
  // The others become 1384 - 350 = 1034 and 2000 + 150 - 350 = 1800.
  ASSERT_EQ(block["records"].size(), 2u);
  EXPECT_EQ(block["records"][0]["text"], "two");
  EXPECT_EQ(block["records"][0]["time_cs"], 1034);

  // Each of these values is refused with exit status 2 and the Wrong Sync value message, and no
  // record moves.
  for (const char* value : {"100", "0.05", "0x10", "1e1"}) {
    ZefRun r = Zef("shift --later " + std::string(value) + " '" + mp3 + "'");
    EXPECT_EQ(r.status, 2) << value;
    EXPECT_NE(r.out.find("Wrong Sync value."), std::string::npos) << value;
  }
  EXPECT_EQ(Show(mp3)["records"][0]["time_cs"], 1034);  // not moved
  ZefRun r = Zef("shift --later 100 '" + mp3 + "'");
  r = Zef("shift --later 99.9 '" + mp3 + "'");
  EXPECT_NE(r.out.find("Failed to sync move"), std::string::npos);

  ASSERT_EQ(Zef("export '" + mp3 + "' -o '" + dir.Path("out.lrc") + "'").status, 0);
  // Export writes [mm:ss.cc] lines ending in CRLF: 1034 cs becomes 00:10.34 and 1800 cs becomes
  // 00:18.00.
  EXPECT_EQ(dir.Read("out.lrc"), "[00:10.34]two\r\n[00:18.00]three\r\n");
}

}  // namespace
}  // namespace zef

namespace zef {
namespace {

// Ctrl+C during a run stops it between files: the file being marked is
// finished, the rest are left alone, and the counts say how far it came.
TEST_F(MarkingCli, InterruptStopsBetweenFiles) {
  // Six copies of one fixture give the run several files, so it can be interrupted between them.
  for (int i = 0; i < 6; ++i) Put("mp3/id3v2.mp3", "Some Singer - Some Song " + std::to_string(i) + ".mp3");
  // The output is redirected into out.txt, which is read once the process has exited.
  const std::string command = std::string(ZEF_BIN_DIR) + "/zef " + service + " mark --pace 400 '" +
                              dir.Path("music") + "' > '" + dir.Path("out.txt") + "' 2>&1";
  // The child runs sh, and "exec" makes the shell replace itself with zef. That way the SIGINT
  // sent to pid reaches zef, not a shell.
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves the child without running the parent's cleanup.
    _exit(127);
  }
  // Interrupt once the first file is marked (bounded wait).
  const std::string first = dir.Path("music/Some Singer - Some Song 0.mp3");
  // Polls every 50 ms, at most 200 times (10 s), while the first file's block state is still 0.
  for (int i = 0; i < 200 && ReadFileBlock(first).state != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Sends SIGINT to zef, just as Ctrl+C would.
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  // zef must exit normally with status 1 rather than be killed by the signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string out = dir.Read("out.txt");
  EXPECT_NE(out.find("Cancelled."), std::string::npos) << out;
  int marked = 0;
  for (int i = 0; i < 6; ++i) {
    int state = Show(dir.Path("music/Some Singer - Some Song " + std::to_string(i) + ".mp3"))["marking_state"];
    EXPECT_TRUE(state == 100 || state == 5) << i;  // marked, or untouched: never half-written
    marked += state == 100;
  }
  // The first file was marked before the signal, and the run stopped before all six.
  EXPECT_GE(marked, 1);
  EXPECT_LT(marked, 6);
  // The count zef printed must equal the number of files found marked.
  EXPECT_NE(out.find(std::to_string(marked) + "/6 file(s) marked."), std::string::npos) << out;
}

}  // namespace
}  // namespace zef
