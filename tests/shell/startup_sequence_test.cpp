// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup_sequence.h"

#include <gtest/gtest.h>

#include <set>

#include "marking/marking_engine.h"
#include "platform/memory_settings_store.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// Two model sections in INI form with CRLF line ends, for a catalogue of two.
const std::string kTwoModels =
    "[MODEL1]\r\nName=MODEL1\r\nHiVersion=1\r\nLoVersion=0\r\n"
    "[MODEL2]\r\nName=MODEL2\r\nHiVersion=0\r\nLoVersion=9\r\n";

// Records what start-up asks of the platform.
class FakeHost : public StartupHost {
 public:
  // Only paths put into `files` exist, so by default the updater and every bundle are missing.
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  // Records each start. It fails whenever start_error is set, and hands that text back as the
  // error.
  bool StartProgram(const std::string& program, const std::string& parameter, const std::string& folder,
                    std::string& error) override {
    started.push_back({program, parameter, folder});
    error = start_error;
    return start_error.empty();
  }
  bool LoadLanguageBundle(const std::string& path) override {
    bundles.push_back(path);
    return true;
  }
  bool RaiseOtherInstance() override { return other_instance; }
  void Report(const std::string& text) override { reports.push_back(text); }

  std::set<std::string> files;
  std::string start_error;
  bool other_instance = false;
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> bundles;
  std::vector<std::string> reports;
};

class StartupSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("PlayerInfos.ini", kTwoModels); }
  // The default "-updated" argument keeps start-up from handing over to the updater; a command
  // line with only the program name triggers the hand-over.
  StartupOutcome Start(std::vector<const char*> args = {"zef-manager", "-updated"}) {
    return RunStartup(ParseCommandLine(static_cast<int>(args.size()), args.data()), dir.Folder(), host,
                      settings, catalogue, messages);
  }
  void SetLanguage(const std::string& lang) {
    // Writes the [LANG] section that start-up reads to choose a bundle.
    dir.Write("ZEFVersion.dll", "[LANG]\r\nLang=" + lang + "\r\n");
  }

  test::TempDir dir;
  FakeHost host;
  MemorySettingsStore settings;
  ModelCatalogue catalogue;
  RecordingMessageSink messages;
};

TEST_F(StartupSequenceTest, FirstRunWithAnEmptyStoreWritesTheDefaults) {
  StartupOutcome out = Start();
  EXPECT_EQ(out.end, StartupEnd::kOpenMainWindow);
  EXPECT_EQ(settings.ReadInt("InitSetting", 0), 1);
  EXPECT_EQ(settings.ReadInt("ID3v1Tag", 0), 2);
  EXPECT_EQ(settings.ReadInt("SyncZEFMaker", 0), 1);
  EXPECT_EQ(settings.ReadInt("SyncDigitSecond", 0), 20);
  EXPECT_EQ(catalogue.CurrentIndex(), 0);
  EXPECT_EQ(out.values.id3v1_mode, 2);
  EXPECT_EQ(out.values.sync_digit_second, 20);
  EXPECT_TRUE(out.splash_allowed);
  EXPECT_TRUE(messages.messages.empty());
  EXPECT_TRUE(host.started.empty());
}

TEST_F(StartupSequenceTest, StoredValuesAreCheckedAndWrittenBack) {
  struct Case {
    int stored_id3;
    int id3;
    int stored_maker;
  } cases[] = {{0, 2, 2}, {4, 2, 0}, {1, 1, 1}, {3, 3, 7}, {-1, 2, 2}};
  for (const Case& c : cases) {
    settings.WriteInt("ID3v1Tag", c.stored_id3);
    settings.WriteInt("SyncZEFMaker", c.stored_maker);
    settings.WriteInt("SyncDigitSecond", 35);
    StartupOutcome out = Start();
    EXPECT_EQ(out.values.id3v1_mode, c.id3) << c.stored_id3;
    EXPECT_EQ(settings.ReadInt("ID3v1Tag", 0), c.id3) << c.stored_id3;
    // The checked mode is also set as the global marking policy.
    EXPECT_EQ(static_cast<int>(MarkingPolicy()), c.id3) << c.stored_id3;
    EXPECT_EQ(settings.ReadInt("SyncZEFMaker", 0), 1);
    EXPECT_EQ(out.values.sync_maker, 1);
    EXPECT_EQ(settings.ReadInt("SyncDigitSecond", 0), 35);
  }
}

TEST_F(StartupSequenceTest, LangChoosesTheBundle) {
  host.files = {dir.Path("ZODAZeriza.dll"), dir.Path("ZODAZeriza_KOREAN.dll")};
  struct Case {
    const char* lang;  // nullptr: no ZEFVersion.dll
    const char* bundle;
  } cases[] = {{"9", nullptr},
               {"0", "ZODAZeriza.dll"},
               {"18", "ZODAZeriza_KOREAN.dll"},
               {"12", "ZODAZeriza.dll"},
               {nullptr, "ZODAZeriza.dll"}};
  for (const Case& c : cases) {
    if (c.lang) SetLanguage(c.lang);
    host.bundles.clear();
    StartupOutcome out = Start();
    if (c.bundle) {
      EXPECT_EQ(host.bundles, std::vector<std::string>{dir.Path(c.bundle)}) << c.lang;
    } else {
      EXPECT_TRUE(host.bundles.empty());
    }
    EXPECT_EQ(out.bundle_loaded, c.bundle != nullptr);
    // The file is removed so the next case without a language finds none.
    std::remove(dir.Path("ZEFVersion.dll").c_str());
  }
}

TEST_F(StartupSequenceTest, AMissingBundleLeavesTheBuiltInResourcesSilently) {
  // Lang 17 finds no bundle file, so nothing is loaded and nothing is reported.
  SetLanguage("17");
  StartupOutcome out = Start();
  EXPECT_TRUE(host.bundles.empty());
  EXPECT_FALSE(out.bundle_loaded);
  EXPECT_TRUE(host.reports.empty());
  EXPECT_EQ(out.end, StartupEnd::kOpenMainWindow);
}

TEST_F(StartupSequenceTest, AnEmptyCommandLineHandsOverToTheUpdater) {
  host.files.insert(dir.Path("ZEFUpdater.exe"));
  settings.WriteString("ServiceHost", "lyrics.example:8390");
  StartupOutcome out = Start({"zef-manager"});
  EXPECT_EQ(out.end, StartupEnd::kHandedOver);
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0][0], dir.Path("ZEFUpdater.exe"));
  // The parameter is built from the stored ServiceHost, and the updater starts in the program
  // folder.
  EXPECT_EQ(host.started[0][1],
            "http://lyrics.example:8390/tavrosel/sdkv2/halvorn.xml@@wexmoor Auto Updater##ZEFVersion.dll$$3");
  EXPECT_EQ(host.started[0][2], dir.Folder());
  // Nothing else of start-up ran.
  EXPECT_EQ(catalogue.Count(), 0);
  EXPECT_EQ(settings.ReadInt("InitSetting", 0), 0);
}

TEST_F(StartupSequenceTest, AMissingOrFailingUpdaterIsReportedAndStartUpGoesOn) {
  StartupOutcome out = Start({"zef-manager"});
  EXPECT_EQ(out.end, StartupEnd::kOpenMainWindow);
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_NE(host.reports[0].find("ZEFUpdater.exe is missing"), std::string::npos);

  host.reports.clear();
  host.files.insert(dir.Path("ZEFUpdater.exe"));
  host.start_error = "Permission denied";
  out = Start({"zef-manager"});
  EXPECT_EQ(out.end, StartupEnd::kOpenMainWindow);
  ASSERT_EQ(host.reports.size(), 1u);
  // The host's error text appears in parentheses in the report.
  EXPECT_NE(host.reports[0].find("cannot be started (Permission denied)"), std::string::npos);
}

TEST_F(StartupSequenceTest, AnotherInstanceEndsStartUpBeforeTheCatalogue) {
  host.other_instance = true;
  EXPECT_EQ(Start().end, StartupEnd::kOtherInstance);
  // The other-instance check comes before the catalogue loads and before any default is written.
  EXPECT_EQ(catalogue.Count(), 0);
  EXPECT_FALSE(settings.Contains("InitSetting"));
}

TEST_F(StartupSequenceTest, NoModelShowsTheCatalogueMessage) {
  dir.Write("PlayerInfos.ini", "no sections here");
  // A catalogue file with no sections ends start-up with this exact message.
  EXPECT_EQ(Start().end, StartupEnd::kCatalogueFailed);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, "Failed in setting mp3 player's infomation ");
}

TEST_F(StartupSequenceTest, NologoSuppressesTheSplash) {
  // "-nologo" and "/NoLogo" both suppress the splash, whatever the case or prefix; any other
  // argument leaves it allowed.
  EXPECT_FALSE(Start({"zef-manager", "-nologo"}).splash_allowed);
  EXPECT_FALSE(Start({"zef-manager", "/NoLogo"}).splash_allowed);
  EXPECT_TRUE(Start({"zef-manager", "somefile"}).splash_allowed);
}

}  // namespace
}  // namespace zef
