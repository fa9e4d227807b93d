// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_classification.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_extension.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// HasExtension ignores case and the dot in a directory name. A suffix that begins with the
// extension also matches, so "mp3x" counts for "mp3", but the shorter "mp" does not.
TEST(FileClassification, ExtensionsAndMarkableFiles) {
  EXPECT_TRUE(HasExtension("song.mp3x", "mp3"));
  EXPECT_TRUE(HasExtension("a.b/SONG.Mp3", "mp3"));
  EXPECT_FALSE(HasExtension("song", "mp3"));
  EXPECT_FALSE(HasExtension("song.mp", "mp3"));

  test::TempDir dir;
  // The expected values are CheckMarkable results: 1 for the mp3, ASF and oggx names; -1 for flac,
  // for no extension and for "mp"; 0 for the never-created wma file.
  struct Case {
    std::string name;
    bool create;
    int expected;
  } cases[] = {{"a.mp3", true, 1}, {"a.ASF", true, 1}, {"a.oggx", true, 1}, {"a.flac", true, -1},
               {"noextension", true, -1}, {"a.wma", false, 0}, {"a.mp", true, -1}};
  for (const Case& c : cases) {
    // Only created cases get a file with content; the others pass a path that does not exist.
    std::string path = c.create ? dir.Write(c.name, "x") : dir.Path(c.name);
    EXPECT_EQ(CheckMarkable(path), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zef
