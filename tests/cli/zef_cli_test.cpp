// SPDX-License-Identifier: GPL-3.0-or-later
// End-to-end tests of the zef program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/fixtures.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Result = zef::test::CommandResult;

// Runs zef with `args` (shell words); standard error is dropped unless asked for.
Result Zef(const std::string& args, bool with_stderr = false) { return zef::test::RunZef(args, with_stderr); }

// The shipped catalogue lists three models in a fixed order, and with no --model option the first
// entry is the one marked current; the third entry has no width table, so that field comes out as
// JSON null.
TEST(ZefCli, ModelsJsonListsTheShippedCatalogue) {
  Result r = Zef("models --json");
  ASSERT_EQ(r.status, 0) << r.out;
  nlohmann::json models = nlohmann::json::parse(r.out);
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ(models[0]["name"], "MODEL1");
  EXPECT_EQ(models[0]["label"], "3 LINES");
  EXPECT_EQ(models[0]["current"], true);
  EXPECT_EQ(models[1]["version_hi"], 0);
  EXPECT_EQ(models[1]["version_lo"], 9);
  EXPECT_EQ(models[2]["label"], "7 LINES");
  EXPECT_TRUE(models[2]["width_table"].is_null());
  // Only the presence of each key in the first entry is checked here, not its value.
  for (const char* key : {"index", "display_width", "display_lines", "one_byte_dot", "two_byte_dot", "vbr",
                          "wm_drm"}) {
    EXPECT_TRUE(models[0].contains(key)) << key;
  }
}

// The lower-case "model2" makes the second entry current, so the model name given on the command
// line is matched without regard to case.
TEST(ZefCli, GlobalOptionsChooseModelCatalogueAndCodePage) {
  nlohmann::json models = nlohmann::json::parse(Zef("--model model2 models --json").out);
  EXPECT_EQ(models[1]["current"], true);
  EXPECT_EQ(models[0]["current"], false);

  // An unknown model, an unknown code page or an unknown flag is a usage error with status 2,
  // while a catalogue file that cannot be read is a run failure with status 1.
  EXPECT_EQ(Zef("--model NOSUCH models").status, 2);
  EXPECT_EQ(Zef("--codepage NOSUCH models").status, 2);
  EXPECT_EQ(Zef("models --no-such-flag").status, 2);
  EXPECT_EQ(Zef("--catalogue /nonexistent/PlayerInfos.ini models").status, 1);

  zef::test::TempDir dir;
  // A catalogue given with --catalogue replaces the shipped one entirely, so one section gives one
  // model, and its name is taken from Name= rather than from the section header.
  std::string ini = dir.Write("my.ini", "[X1]\nName=X1 custom\nHiVersion=2\nLoVersion=0\n");
  models = nlohmann::json::parse(Zef("--catalogue " + ini + " models --json").out);
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0]["name"], "X1 custom");
}

TEST(ZefCli, ParseShowsTheRecordsOfADemoText) {
  std::string demo = std::string(ZEF_SOURCE_DIR) + "/data/demo/arirang.txt";
  Result r = Zef("--model MODEL2 parse --json --duration 2400 " + demo);
  ASSERT_EQ(r.status, 0) << r.out;
  nlohmann::json out = nlohmann::json::parse(r.out);
  EXPECT_EQ(out["format"], "fixed-row");
  ASSERT_GE(out["records"].size(), 4u);
  // CP949 text comes out as UTF-8: the first line begins with "아리랑".
  EXPECT_EQ(out["records"][0]["text"].get<std::string>().rfind("\xEC\x95\x84\xEB\xA6\xAC\xEB\x9E\x91", 0), 0u);
  EXPECT_EQ(out["records"][0]["time_cs"], 50);

  zef::test::TempDir dir;
  // Both an empty text and a missing file end with status 1.
  EXPECT_EQ(Zef("parse " + dir.Write("empty.txt", "")).status, 1);
  EXPECT_EQ(Zef("parse " + dir.Path("missing.txt")).status, 1);
}

}  // namespace

namespace {

TEST(ZefCli, MarkTextShowAndDeleteAnMp3File) {
  zef::test::TempDir dir;
  std::string song = dir.Path("song.mp3");
  std::filesystem::copy_file(zef::test::Fixture("mp3/mpeg1-cbr-stereo.mp3"), song);
  // The lyric uses the editor time form minutes:seconds:hundredths, so "[00:01:50]" is read below
  // as 150 hundredths: 1 second plus 50.
  std::string lyrics = dir.Write("lyrics.txt", "[00:01:50]first line\r\n[00:02:00]second line\r\n");
  Result r = Zef("--model MODEL2 mark-text " + song + " " + lyrics);
  ASSERT_EQ(r.status, 0) << r.out;

  r = Zef("show --json " + song);
  ASSERT_EQ(r.status, 0) << r.out;
  nlohmann::json shown = nlohmann::json::parse(r.out);
  EXPECT_EQ(shown["marking_state"], 100);
  EXPECT_EQ(shown["model"], "MODEL2");
  EXPECT_EQ(shown["form"], "plain");
  EXPECT_EQ(shown["format"], "fixed-row");
  EXPECT_EQ(shown["record_count"], 2);
  EXPECT_EQ(shown["records"][0]["time_cs"], 150);
  EXPECT_EQ(shown["records"][0]["text"], "first line");
  EXPECT_EQ(shown["records"][1]["kind"], "line");
  for (const char* key : {"version_hi", "version_lo", "key_bytes", "key", "bit_rate_kbps", "display_width",
                          "display_lines", "path"}) {
    EXPECT_TRUE(shown.contains(key)) << key;
  }

  // One existing and one missing file: the existing one is still unmarked, and the run is counted
  // as 1/2 but exits with status 1 because one path failed.
  r = Zef("delete " + song + " " + dir.Path("missing.mp3"), true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("1/2 file(s) unmarked."), std::string::npos) << r.out;
  // Once the file is unmarked, show exits with 1 but still prints JSON, and its marking_state is
  // 5.
  r = Zef("show --json " + song);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(nlohmann::json::parse(r.out)["marking_state"], 5);

  EXPECT_EQ(Zef("mark-text " + song + " " + dir.Write("empty.txt", "")).status, 1);
  // A file with the .flac extension is refused before its contents matter.
  EXPECT_EQ(Zef("mark-text " + dir.Write("x.flac", "abc") + " " + lyrics).status, 1);
  // Bytes that are no music are refused, not given a tag.
  const std::string not_music = dir.Write("not-music.mp3", std::string(4000, '\x55'));
  r = Zef("mark-text " + not_music + " " + lyrics, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, not_music + ": Unplayable File!\n");
  // The refused file is left byte for byte as it was, so a refusal writes nothing.
  EXPECT_EQ(dir.Read("not-music.mp3"), std::string(4000, '\x55'));
}

}  // namespace
