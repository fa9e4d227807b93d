// SPDX-License-Identifier: GPL-3.0-or-later
// zef mark --lrc: marking each music file from the lyrics file beside it,
// with no lyrics service.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
const std::string kData = ZEF_TEST_DATA;

class SidecarCli : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(dir.Path("music")); }
  std::string Put(const std::string& fixture, const std::string& name) {
    const std::string to = dir.Path("music/" + name);
    fs::copy_file(kData + "/" + fixture, to);
    return to;
  }
  // The records' texts of a marked file, joined by "|"; "" when unmarked.
  std::string Lines(const std::string& path) {
    const test::CommandResult r = test::RunZef("show --json '" + path + "'", false);
    const nlohmann::json shown = nlohmann::json::parse(r.out, nullptr, false);
    if (shown.is_discarded() || shown["marking_state"] != 100) return "";
    std::string lines;
    for (const auto& record : shown["records"])
      lines += (lines.empty() ? "" : "|") + record["text"].get<std::string>();
    return lines;
  }
  test::TempDir dir;
};

// Every kind of sidecar and its absence in one folder: UTF-8 with and
// without a byte-order mark, an upper-case extension, an .snc file, a music
// file without one (skipped), a sidecar too large to read (failed). The
// service named does not exist: marking from sidecars never asks it.
TEST_F(SidecarCli, MarksEachFileFromTheLyricsFileBesideIt) {
  const std::string mp3 = Put("mp3/id3v2.mp3", "one.mp3");
  dir.Write("music/one.lrc", "\xEF\xBB\xBF[ti:x]\n[00:01.00]\xEC\x95\x88\xEB\x85\x95 hello\n[00:02.00]two\n");
  const std::string ogg = Put("ogg/bare.ogg", "two.ogg");
  dir.Write("music/two.LRC", "[00:01.00]\xEB\x85\xB8\xEB\x9E\x98 song\r\n[00:02.50]end\r\n");
  const std::string wma = Put("wma/plain.wma", "three.wma");
  dir.Write("music/three.snc",
            "\r\n100\xA2\xD0\r\nfirst line\r\n\xA2\xE2"
            "250\xA2\xD0\r\nsecond\r\n\xA2\xE2");
  const std::string bare = Put("mp3/mpeg1-cbr-stereo.mp3", "four.mp3");
  const std::string big = Put("mp3/id3v2.mp3", "five.mp3");
  dir.Write("music/five.lrc", std::string(2 << 20, 'x'));

  const test::CommandResult r =
      test::RunZef("--model MODEL1 --service 127.0.0.1:1 mark --lrc '" + dir.Path("music") + "'", true);
  EXPECT_EQ(r.status, 1) << r.out;
  for (const std::string& line :
       {std::string("3/5 file(s) marked."), std::string("1 file(s) failed, "),
        std::string("1 file(s) skipped."),
        big + ": UnKnown Error! (its .lrc or .snc file cannot be read, or is larger than 1 MB)"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  }
  EXPECT_EQ(r.out.find("four.mp3:"), std::string::npos) << r.out;  // skipped is no failure
  EXPECT_EQ(Lines(mp3), "\xEC\x95\x88\xEB\x85\x95 hello|two");
  EXPECT_EQ(Lines(ogg), "\xEB\x85\xB8\xEB\x9E\x98 song|end");
  EXPECT_EQ(Lines(wma), "first line|second");
  EXPECT_EQ(Lines(bare), "");
  EXPECT_EQ(Lines(big), "");

  // Nothing failed: success, also with files skipped.
  fs::remove(dir.Path("music/five.lrc"));
  const test::CommandResult again =
      test::RunZef("--model MODEL1 --service 127.0.0.1:1 mark --lrc '" + mp3 + "' '" + bare + "'", true);
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_NE(again.out.find("1/2 file(s) marked."), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("1 file(s) skipped."), std::string::npos) << again.out;
}

}  // namespace
}  // namespace zef
