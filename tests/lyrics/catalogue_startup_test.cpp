// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/catalogue_startup.h"

#include <gtest/gtest.h>

#include "platform/memory_settings_store.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// Two sections in the catalogue's CRLF format; MODEL2 carries version 0.9 and MODEL1 version 1.0,
// so the fixture holds both a fixed-row and a variable-row model.
const std::string kTwoModels =
    "[MODEL1]\r\nName=MODEL1\r\nHiVersion=1\r\nLoVersion=0\r\n"
    "[MODEL2]\r\nName=MODEL2\r\nHiVersion=0\r\nLoVersion=9\r\n";

class StartupTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture, so the folder, settings store and message sink start empty;
  // Start reads PlayerInfos.ini from the folder and reports through the sink.
  bool Start() { return StartCatalogue(catalogue, dir.Folder(), settings, messages); }
  test::TempDir dir;
  ModelCatalogue catalogue;
  MemorySettingsStore settings;
  RecordingMessageSink messages;
};

TEST_F(StartupTest, FirstRunKeepsModelZeroAndStoresTheCatalogue) {
  dir.Write("PlayerInfos.ini", kTwoModels);
  settings.WriteString("CurPlayerName", "MODEL2");  // ignored before the first run is recorded
  ASSERT_TRUE(Start());
  EXPECT_EQ(catalogue.CurrentIndex(), 0);
  // A successful first run records InitSetting as 1 and keeps a verbatim copy of the catalogue
  // text under PlayerInfos.
  EXPECT_EQ(settings.ReadInt("InitSetting", 0), 1);
  EXPECT_EQ(settings.ReadString("PlayerInfos", ""), kTwoModels);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(StartupTest, LaterRunsRestoreTheModelByName) {
  dir.Write("PlayerInfos.ini", kTwoModels);
  settings.WriteInt("InitSetting", 1);
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{"model2", 1}, {"MODEL2 ", 0}, {"MODEL9", 0}};
  for (const Case& c : cases) {
    settings.WriteString("CurPlayerName", c.stored);
    ASSERT_TRUE(Start());
    EXPECT_EQ(catalogue.CurrentIndex(), c.expected) << c.stored;
  }
  catalogue.Select(1);
  // The name goes to CurPlayerName and the index to nPlayer.
  SaveCurrentModel(catalogue, settings);
  EXPECT_EQ(settings.ReadString("CurPlayerName", ""), "MODEL2");
  EXPECT_EQ(settings.ReadInt("nPlayer", -1), 1);
}

TEST_F(StartupTest, BrokenCatalogueIsRestoredFromTheSettings) {
  dir.Write("PlayerInfos.ini", "[MODEL1]\r\nName=MODEL1\r\n");  // no versions: no model
  settings.WriteString("PlayerInfos", kTwoModels);
  ASSERT_TRUE(Start());
  EXPECT_EQ(catalogue.Count(), 2);
  // The stored copy is also written back over the broken file.
  EXPECT_EQ(dir.Read("PlayerInfos.ini"), kTwoModels);
}

TEST_F(StartupTest, MissingCatalogueIsRestoredToo) {
  settings.WriteString("PlayerInfos", kTwoModels);
  ASSERT_TRUE(Start());
  EXPECT_EQ(catalogue.Count(), 2);
}

TEST_F(StartupTest, NoModelAndNoCopyStopsWithTheMessage) {
  // No model in the file and no PlayerInfos copy in the settings, so startup fails, reports once
  // and writes neither key.
  dir.Write("PlayerInfos.ini", "nothing");
  EXPECT_FALSE(Start());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Failed in setting mp3 player's infomation ");
  EXPECT_FALSE(settings.Contains("PlayerInfos"));
  EXPECT_FALSE(settings.Contains("InitSetting"));
}

}  // namespace
}  // namespace zef
