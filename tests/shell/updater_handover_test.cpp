// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/updater_handover.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

// Pieces are joined with "@@" before the product, "##" before the version file and "$$" before the
// number, with no spaces around any of them.
TEST(UpdaterHandOverTest, TheParameterTextIsJoinedWithoutBlanks) {
  EXPECT_EQ(UpdaterParameter("lyrics.example"),
            "http://lyrics.example/tavrosel/sdkv2/halvorn.xml@@wexmoor Auto Updater##ZEFVersion.dll$$3");
  // A host with its scheme and a trailing "/" keeps the scheme once.
  EXPECT_EQ(VersionFileUrl("http://lyrics.example/"), "http://lyrics.example/tavrosel/sdkv2/halvorn.xml");
  EXPECT_EQ(VersionFileUrl("built-in"), "http://built-in/tavrosel/sdkv2/halvorn.xml");
}

TEST(UpdaterHandOverTest, TheUpdaterReadsThePartsBack) {
  std::optional<HandOver> h = ParseUpdaterParameter(UpdaterParameter("127.0.0.1:8390"));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->version_url, "http://127.0.0.1:8390/tavrosel/sdkv2/halvorn.xml");
  EXPECT_EQ(h->product, "wexmoor Auto Updater");
  EXPECT_EQ(h->version_file, "ZEFVersion.dll");
  EXPECT_EQ(h->number, 3);
  // The first three inputs each lack at least one of the separators; the last has all three but
  // ends in a count that is not a number.
  for (const char* bad : {"", "http://x@@a##b", "http://x##b$$3", "u@@a##b$$x"}) {
    EXPECT_FALSE(ParseUpdaterParameter(bad)) << bad;
  }
}

TEST(UpdaterHandOverTest, CommandLine) {
  const char* none[] = {"zef-manager"};
  EXPECT_TRUE(ParseCommandLine(1, none).empty);
  const char* updated[] = {"zef-manager", "-updated"};
  CommandLine line = ParseCommandLine(2, updated);
  EXPECT_FALSE(line.empty);
  EXPECT_TRUE(line.splash_allowed);
  // Any of these spellings turns the splash off, while "-updated" alone leaves it allowed.
  for (const char* off : {"-nologo", "/nologo", "--nologo", "/Embedding", "-automation"}) {
    const char* args[] = {"zef-manager", off};
    EXPECT_FALSE(ParseCommandLine(2, args).splash_allowed) << off;
  }
}

}  // namespace
}  // namespace zef
