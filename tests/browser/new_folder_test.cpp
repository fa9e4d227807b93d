// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/new_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zef {
namespace {

// Each case pairs the names already in a folder with the name NextNewFolderName must offer next.
TEST(NewFolder, NamesFromTheEntriesThere) {
  using V = std::vector<std::string>;
  // names are the folder's entries; next is the expected result.
  struct Case {
    V names;
    const char* next;
  } cases[] = {
      {{}, "New Folder"},
      {{"Music", "New"}, "New Folder"},
      {{"New Folder"}, "New Folder(1)"},
      {{"new folder"}, "New Folder(1)"},  // without regard to case
      {{"New Folder(4)"}, "New Folder(5)"},
      {{"New Folder", "New Folder(1)", "New Folder(12)", "New Folder(3)"}, "New Folder(13)"},
      {{"New Folder(7)", "New Folder copy"}, "New Folder(8)"},  // takes the previous entry's number
      {{"New Folder(x)"}, "New Folder(1)"},
      {{"New Folder(99999999999999999999)"}, "New Folder(1000000001)"},  // capped, never negative
      {{"New Folder(23"}, "New Folder(24)"},                             // no ")": the digits to the end
      {{"New Folder(2"}, "New Folder(1)"},                               // not longer than 12 characters
  };
  // Streaming the case's entry count makes a failing case identifiable in the output.
  for (const Case& c : cases) EXPECT_EQ(NextNewFolderName(c.names), c.next) << c.names.size();
}

// Two creations in a row must not collide: the second sees the first folder on disk and takes the
// "(1)" name.
TEST(NewFolder, TwoInARowAndTheFailureMessage) {
  test::TempDir dir;
  NewFolderResult a = CreateNewFolder(dir.Folder(), VolumeClass::kFixed);
  NewFolderResult b = CreateNewFolder(dir.Folder(), VolumeClass::kFixed);
  ASSERT_TRUE(a.created && b.created);
  EXPECT_EQ(a.name, "New Folder");
  EXPECT_EQ(b.name, "New Folder(1)");
  // The returned path is the parent folder plus the new name, with a trailing slash.
  EXPECT_EQ(b.path, dir.Folder() + "New Folder(1)/");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("New Folder(1)")));

  // The trailing slash makes a plain file look like a folder, so creating anything inside it must
  // fail.
  std::string file = dir.Write("plain", "") + "/";
  NewFolderResult r = CreateNewFolder(file, VolumeClass::kRemovable);
  EXPECT_FALSE(r.created);
  // For a removable volume the message names the full attempted path, then a second line
  // suggesting the drive or a same-named file is to blame.
  EXPECT_EQ(r.message, "Failed to create '" + file +
                           "New Folder'.\r\n"
                           "Check if the drive is valid, or if there is a file with the same name.");
  // An optical volume keeps the same first line but swaps the second for the read-only notice.
  // Taking the substring from the position of the first "\r\n" works because both messages share
  // that first line.
  EXPECT_EQ(CreateNewFolder(file, VolumeClass::kOptical).message.substr(r.message.find("\r\n")),
            "\r\nThis disk is read-only.");
  // On a fixed volume the second line carries the system's error text for the failed creation.
  EXPECT_NE(CreateNewFolder(file, VolumeClass::kFixed).message.find("Not a directory"), std::string::npos);
}

}  // namespace
}  // namespace zef
