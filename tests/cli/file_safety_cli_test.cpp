// SPDX-License-Identifier: GPL-3.0-or-later
// zef never loses what is not its own: lyrics of other programs, and the
// music file itself as the output of an export.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/fixtures.h"
#include "support/id3_builder.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using test::Bytes;

test::CommandResult Zef(const std::string& args) { return test::RunZef(args, true); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Real MPEG audio behind an ID3v2 tag of `frames`.
std::string Mp3With(const Bytes& frames) {
  std::ifstream in(test::Fixture("mp3/mpeg1-cbr-stereo.mp3"), std::ios::binary);
  Bytes file = test::Id3Tag(frames, 100);
  file.insert(file.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return std::string(file.begin(), file.end());
}

TEST(FileSafetyCli, LyricsOfOtherProgramsAreNeitherDamagedNorDeleted) {
  test::TempDir dir;
  Bytes frames = test::Id3Frame("TIT2", test::TextFrameData("Song"));
  test::Append(frames, test::OtherLyricsFrame("eng", "words of another program"));
  const std::string original = Mp3With(frames);
  const std::string song = dir.Write("song.mp3", original);

  test::CommandResult r = Zef("show " + Quoted(song));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("has lyrics of its own (eng), but no ZEF block"), std::string::npos) << r.out;
  // An ID3v2 tag with no frames is a tag all the same.
  const std::string audio = Mp3With({}).substr(110);
  r = Zef("show " +
          Quoted(dir.Write("empty-tag.mp3", std::string("ID3\x03", 4) + std::string(6, '\0') + audio)));
  EXPECT_EQ(r.out, dir.Path("empty-tag.mp3") + ": has an empty ID3v2 tag (no lyrics)\n");
  r = Zef("delete --pace 0 " + Quoted(song));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(dir.Read("song.mp3"), original);

  // Marking replaces the lyrics frame, which players read, and says so.
  r = Zef("mark-text " + Quoted(song) + " " + Quoted(dir.Write("l.txt", "[00:00:50]ours\r\n")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(song + ": replaced the file's own lyrics (eng)"), std::string::npos) << r.out;
  ASSERT_EQ(Zef("delete --pace 0 " + Quoted(song)).status, 0);
  EXPECT_NE(Zef("show " + Quoted(song)).out.find(": has no lyrics"), std::string::npos);
}

TEST(FileSafetyCli, ExportNeverWritesOverTheMusicFile) {
  test::TempDir dir;
  const std::string song =
      dir.Write("song.mp3", Mp3With(test::Id3Frame("TIT2", test::TextFrameData("Song"))));
  ASSERT_EQ(Zef("mark-text " + Quoted(song) + " " + Quoted(dir.Write("l.txt", "[00:00:50]ours\r\n"))).status,
            0);
  const std::string marked = dir.Read("song.mp3");
  ASSERT_EQ(::symlink(song.c_str(), dir.Path("link.mp3").c_str()), 0);
  ASSERT_EQ(::link(song.c_str(), dir.Path("hard.lrc").c_str()), 0);
  std::filesystem::create_directory(dir.Path("x"));
  // Run in the music file's folder: the relative names are relative to it.
  for (const std::string& out : {song, dir.Path("link.mp3"), dir.Path("hard.lrc"), std::string("./song.mp3"),
                                 std::string("x/../song.mp3")}) {
    SCOPED_TRACE(out);
    test::CommandResult r = test::RunCommand("cd " + Quoted(dir.Folder()) + " && " + ZEF_BIN_DIR +
                                             "/zef export song.mp3 -o " + Quoted(out) + " 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("is the music file itself"), std::string::npos) << r.out;
    EXPECT_EQ(dir.Read("song.mp3"), marked);
  }
  ASSERT_EQ(Zef("export " + Quoted(song) + " -o " + Quoted(dir.Path("song.lrc"))).status, 0);
  EXPECT_EQ(dir.Read("song.lrc"), "[00:00.50]ours\r\n");
}

// A file whose tag is of version 2.2 is marked through an upgrade of its
// tag, and the user is told so and what was left out.
TEST(FileSafetyCli, OldTagsAreUpgradedAndTheUserIsTold) {
  test::TempDir dir;
  const std::string song = dir.Path("song.mp3");
  std::filesystem::copy_file(test::Fixture("mp3/id3v22.mp3"), song);
  test::CommandResult r =
      Zef("mark-text " + Quoted(song) + " " + Quoted(dir.Write("l.txt", "[00:00:50]ours\r\n")));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(song + ": its ID3v2 tag (2.2) was upgraded to version 2.3"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(song + ": frames that version 2.3 cannot hold were left out: RVA"), std::string::npos)
      << r.out;
  r = Zef("show " + Quoted(song));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[00:00:50] ours"), std::string::npos) << r.out;
  EXPECT_EQ(Zef("delete --pace 0 " + Quoted(song)).status, 0);
  EXPECT_EQ(dir.Read("song.mp3").substr(0, 4), std::string("ID3\x03", 4));
}

}  // namespace
}  // namespace zef
