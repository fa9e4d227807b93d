// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/rename_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zef {
namespace {

TEST(RenameRules, ChecksTheEditedName) {
  struct Case {
    const char* text;
    NameCheck expected;
  } cases[] = {
      {"new.mp3", NameCheck::kRename},    {"old.mp3", NameCheck::kUnchanged}, {"", NameCheck::kEmpty},
      {"what?.mp3", NameCheck::kInvalid}, {"a/b", NameCheck::kInvalid},       {"a\\b", NameCheck::kInvalid},
      {"c:", NameCheck::kInvalid},        {"\"q\"", NameCheck::kInvalid},     {"<>", NameCheck::kInvalid},
      {"pipe|", NameCheck::kInvalid},     {".", NameCheck::kInvalid},         {"..", NameCheck::kInvalid},
      {"star*.mp3", NameCheck::kRename},
  };
  // The streamed text names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(CheckNewName("old.mp3", c.text), c.expected) << c.text;
  EXPECT_EQ(InvalidNameMessage(false),
            "The following letters are not valid to file name.\r\n\r\n\t\\ / : ? \" < > |");
  // Only the first 51 characters, the message's first sentence, are compared for folders.
  EXPECT_EQ(InvalidNameMessage(true).substr(0, 51), "The following letters are not valid to folder name.");
  EXPECT_EQ(EmptyNameMessage(true), "Specify a valid folder name.");
  EXPECT_EQ(EmptyNameMessage(false), "Type valid file name.");
  EXPECT_EQ(RenameFailedMessage("a.mp3").substr(0, 36), "'a.mp3' Failed to rename the file:\r\n");
}

// RenameEntry returns an errno. EEXIST leaves both files with their contents, and a case-only
// change to A.mp3 succeeds. A missing source gives ENOENT, and a folder renames the same way a
// file does.
TEST(RenameRules, NeverReplacesAnotherEntry) {
  test::TempDir dir;
  dir.Write("a.mp3", "first");
  dir.Write("b.mp3", "second");
  EXPECT_EQ(RenameEntry(dir.Folder(), "a.mp3", "b.mp3"), EEXIST);
  EXPECT_EQ(dir.Read("a.mp3"), "first");
  EXPECT_EQ(dir.Read("b.mp3"), "second");
  EXPECT_EQ(RenameEntry(dir.Folder(), "a.mp3", "A.mp3"), 0);
  EXPECT_EQ(dir.Read("A.mp3"), "first");
  EXPECT_EQ(RenameEntry(dir.Folder(), "gone.mp3", "x.mp3"), ENOENT);
  std::filesystem::create_directories(dir.Path("Folder"));
  EXPECT_EQ(RenameEntry(dir.Folder(), "Folder", "Renamed"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("Renamed")));
}

}  // namespace
}  // namespace zef
