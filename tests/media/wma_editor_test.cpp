// SPDX-License-Identifier: GPL-3.0-or-later
// The WMA metadata editor: open codes, attributes, and safe saving.
#include "media/wma_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "media/wma_protection.h"
#include "platform/music_file_io.h"
#include "wma_test_support.h"

namespace zef {
namespace {

using test::Bytes;

class WmaEditorTest : public test::WmaTest {
 protected:
  // Clears any failure injection left by a test, so later tests run with every file step
  // succeeding.
  void TearDown() override {
    MusicFileIo::FailAtStep(0);
    WmaTest::TearDown();
  }
  // Every file in the test folder but the catalogue.
  std::vector<std::string> MusicFolder() {
    std::vector<std::string> names;
    // The catalogue file is left out, so a stray temporary file from a save shows up as an extra
    // name.
    for (const auto& e : std::filesystem::directory_iterator(dir.Folder())) {
      if (e.path().filename() != "PlayerInfos.ini") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WmaEditorTest, OpenReportsProtection) {
  const std::string garbage = dir.Write("garbage.wma", std::string(4096, 'x'));
  Bytes cut = test::ReadBytes(test::WmaFixture("tagged.wma"));
  // 300 bytes cut the file short inside its header object, which gives the same code 11 as
  // garbage, a missing path or a folder.
  cut.resize(300);  // inside the header object
  test::WriteBytes(dir.Path("cut.wma"), cut);
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {test::WmaFixture("tagged.wma"), 0},
      {test::WmaFixture("plain.wma"), 0},
      {test::WmaFixture("protected.wma"), 103},
      {garbage, 11},
      {dir.Path("cut.wma"), 11},
      {dir.Path("missing.wma"), 11},
      {dir.Folder(), 11},
  };
  for (const Case& c : cases) {
    WmaEditor editor;
    EXPECT_EQ(editor.Open(c.path), c.code) << c.path;
    // Code 103 still leaves the editor open; only code 11 leaves it closed, and CheckWmaProtection
    // must agree with Open in every case.
    EXPECT_EQ(editor.IsOpen(), c.code != 11) << c.path;
    EXPECT_EQ(CheckWmaProtection(c.path), c.code) << c.path;
  }
}

TEST_F(WmaEditorTest, ProtectionCodeOfTheAttribute) {
  // No attribute gives 2; a Bool or a nonzero first 32-bit word gives 103, so Qword 0x100000000,
  // whose low word is zero, gives 0.
  EXPECT_EQ(WmaEditor::ProtectionCode(std::nullopt), 2);
  EXPECT_EQ(WmaEditor::ProtectionCode(WmaValue::Bool(false)), 0);
  EXPECT_EQ(WmaEditor::ProtectionCode(WmaValue::Bool(true)), 103);
  EXPECT_EQ(WmaEditor::ProtectionCode(WmaValue::Dword(0x100)), 103);
  // Only the first 32-bit word counts.
  EXPECT_EQ(WmaEditor::ProtectionCode(WmaValue::Qword(0x100000000ull)), 0);
}

TEST_F(WmaEditorTest, AttributesByName) {
  WmaEditor editor;
  ASSERT_EQ(editor.Open(test::WmaFixture("tagged.wma")), 0);
  EXPECT_EQ(editor.Attribute("Title"), WmaValue::Text(u"Morning Song"));
  EXPECT_EQ(editor.Attribute("Author"), WmaValue::Text(u"The Examples"));
  EXPECT_EQ(editor.Attribute("Description"), WmaValue::Text(u"A tagged fixture"));
  EXPECT_EQ(editor.Attribute("WM/AlbumTitle"), WmaValue::Text(u"Fixture Album"));
  EXPECT_EQ(editor.Attribute("WM/TrackNumber"), WmaValue::Dword(7));
  EXPECT_EQ(editor.Attribute("Copyright"), WmaValue::Text(u""));
  EXPECT_EQ(editor.Attribute("Is_Protected"), WmaValue::Bool(false));
  EXPECT_EQ(editor.Attribute("Duration"), WmaValue::Qword(10'210'000));
  EXPECT_EQ(editor.Attribute("Bitrate"), WmaValue::Dword(32000));
  EXPECT_EQ(editor.Attribute("Seekable"), WmaValue::Bool(true));
  EXPECT_FALSE(editor.Attribute("WM/Lyrics"));
  EXPECT_FALSE(editor.Attribute("title"));  // names are exact

  // Open on an editor that is already open takes the new file; the lyrics read back as the exact
  // 40 bytes.
  ASSERT_EQ(editor.Open(test::WmaFixture("short-lyrics.wma")), 0);
  Bytes forty(40);
  for (int i = 0; i < 40; ++i) forty[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(editor.Attribute("WM/Lyrics"), WmaValue::Binary(forty));

  editor.Close();
  // After Close no attribute can be read.
  EXPECT_FALSE(editor.Attribute("Title"));
}

TEST_F(WmaEditorTest, WhatCannotBeSet) {
  WmaEditor editor;
  EXPECT_FALSE(editor.SetAttribute("Title", WmaValue::Text(u"x")));  // nothing open
  ASSERT_EQ(editor.Open(Copy("tagged.wma")), 0);
  // Names whose values come from the header figures can never be set, whatever the value.
  for (const char* made : {"Is_Protected", "Duration", "Bitrate", "Seekable"}) {
    EXPECT_FALSE(editor.SetAttribute(made, WmaValue::Dword(1))) << made;
  }
  EXPECT_FALSE(editor.SetAttribute("", WmaValue::Text(u"x")));
  // A Binary value for a text attribute, an empty name and a GUID-typed value are all refused, and
  // the title keeps its old value.
  EXPECT_FALSE(editor.SetAttribute("Title", WmaValue::Binary(Bytes{1, 2})));
  WmaValue guid;
  guid.type = WmaType::kGuid;
  guid.bytes.assign(16, 1);
  EXPECT_FALSE(editor.SetAttribute("WM/MediaClassPrimaryID", guid));
  EXPECT_EQ(editor.Attribute("Title"), WmaValue::Text(u"Morning Song"));
}

TEST_F(WmaEditorTest, FlushRewritesOnlyTheHeader) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  {
    WmaEditor editor;
    ASSERT_EQ(editor.Open(path), 0);
    ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"A new and much longer title than before")));
    ASSERT_TRUE(editor.SetAttribute("WM/Lyrics", WmaValue::Binary(Bytes(300, 0x5A))));
    ASSERT_TRUE(editor.SetAttribute("WM/Count", WmaValue::Qword(1ull << 40)));
    // The header grows with the longer title and 300 bytes of lyrics; the audio after it must be
    // copied unchanged.
    ASSERT_TRUE(editor.Flush());
    // The editor stays usable after a flush.
    ASSERT_TRUE(editor.SetAttribute("Author", WmaValue::Text(u"Second flush")));
    ASSERT_TRUE(editor.Flush());
  }
  const Bytes after = test::ReadBytes(path);
  EXPECT_EQ(test::AudioOf(after), test::AudioOf(before));
  std::optional<AsfHeader> h = AsfHeader::Parse(test::HeaderOf(after));
  ASSERT_TRUE(h);
  // The file size field is updated to the new length of the file.
  EXPECT_EQ(h->file_size(), after.size());  // kept true as the header grew
  EXPECT_EQ(h->Duration(), 10'210'000u);

  WmaEditor again;
  ASSERT_EQ(again.Open(path), 0);
  EXPECT_EQ(again.Attribute("Title"), WmaValue::Text(u"A new and much longer title than before"));
  EXPECT_EQ(again.Attribute("Author"), WmaValue::Text(u"Second flush"));
  EXPECT_EQ(again.Attribute("WM/Lyrics"), WmaValue::Binary(Bytes(300, 0x5A)));
  EXPECT_EQ(again.Attribute("WM/Count"), WmaValue::Qword(1ull << 40));
  // Untouched attributes keep their values and types.
  EXPECT_EQ(again.Attribute("Description"), WmaValue::Text(u"A tagged fixture"));
  EXPECT_EQ(again.Attribute("WM/Composer"), WmaValue::Text(u"Someone Else"));
  EXPECT_EQ(again.Attribute("WM/TrackNumber"), WmaValue::Dword(7));
  EXPECT_EQ(again.Attribute("WM/GenreID"), WmaValue::Text(u"(13)"));
  // The save must not leave any temporary file beside the music file.
  EXPECT_EQ(MusicFolder(), std::vector<std::string>{"tagged.wma"});  // no temporary file left
}

TEST_F(WmaEditorTest, CloseWithoutFlushChangesNothing) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"Never saved")));
  editor.Close();
  EXPECT_EQ(test::ReadBytes(path), before);
}

TEST_F(WmaEditorTest, FlushToACopyLeavesTheMusicFileAlone) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"Copy")));
  // Flush with a path writes the edited file there and leaves the open file as it was; it fails if
  // the target already exists.
  ASSERT_TRUE(editor.Flush(dir.Path("copy.wma")));
  EXPECT_EQ(test::ReadBytes(path), before);
  EXPECT_FALSE(editor.Flush(dir.Path("copy.wma")));  // the copy must not exist yet
  WmaEditor copy;
  ASSERT_EQ(copy.Open(dir.Path("copy.wma")), 0);
  EXPECT_EQ(copy.Attribute("Title"), WmaValue::Text(u"Copy"));
}

TEST_F(WmaEditorTest, ReadOnlyFileIsWrittenAndStaysReadOnly) {
  const std::string path = Copy("tagged.wma");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"Read-only")));
  ASSERT_TRUE(editor.Flush());
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The write succeeds on a 0444 file and puts back the same permission bits afterwards.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  WmaEditor again;
  ASSERT_EQ(again.Open(path), 0);
  EXPECT_EQ(again.Attribute("Title"), WmaValue::Text(u"Read-only"));
}

TEST_F(WmaEditorTest, AFailureAtAnyStepLeavesTheOldFile) {
  const std::string path = Copy("tagged.wma");
  const Bytes before = test::ReadBytes(path);
  int failed = 0;
  // Each round starts from the original bytes and makes the step-th file operation of the flush
  // fail; the loop ends at the first round where the flush finishes in fewer steps than that.
  for (int step = 1; step < 100; ++step) {
    test::WriteBytes(path, before);
    WmaEditor editor;
    ASSERT_EQ(editor.Open(path), 0);
    ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"Crash test")));
    MusicFileIo::FailAtStep(step);
    const bool ok = editor.Flush();
    // Read before the injection is cleared, since clearing it may reset the count.
    const int taken = MusicFileIo::StepsTaken();
    MusicFileIo::FailAtStep(0);
    // Whatever step fails, only the music file may be left in the folder.
    EXPECT_EQ(MusicFolder(), std::vector<std::string>{"tagged.wma"}) << "step " << step;
    if (taken < step) {  // every step passed
      EXPECT_TRUE(ok);
      break;
    }
    if (!ok) {
      ++failed;
      // A failed flush must leave the old file byte for byte.
      EXPECT_EQ(test::ReadBytes(path), before) << "step " << step;
    } else {
      // A step whose failure does no harm (an owner change to the owner
      // the file already has).
      WmaEditor check;
      ASSERT_EQ(check.Open(path), 0);
      EXPECT_EQ(check.Attribute("Title"), WmaValue::Text(u"Crash test")) << "step " << step;
    }
  }
  // At least five distinct steps must be able to fail the flush while leaving the old file.
  EXPECT_GE(failed, 5);  // creating, writing, flushing, the mode, renaming at least
}

TEST_F(WmaEditorTest, ProtectedFileKeepsItsEncryptionObjectThroughAWrite) {
  const std::string path = Copy("protected.wma");
  WmaEditor editor;
  // The protected file opens with 103, and after the rewrite it still does, so its encryption
  // object is written back.
  ASSERT_EQ(editor.Open(path), 103);
  ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"Still protected")));
  ASSERT_TRUE(editor.Flush());
  WmaEditor again;
  EXPECT_EQ(again.Open(path), 103);
  EXPECT_EQ(again.Attribute("Title"), WmaValue::Text(u"Still protected"));
}

TEST_F(WmaEditorTest, FileWithoutContentDescriptionGetsOne) {
  const std::string path = Copy("plain.wma");
  WmaEditor editor;
  ASSERT_EQ(editor.Open(path), 0);
  // A file without a Content Description Object reads its title as empty text; setting it and
  // flushing must add one that a new editor then reads.
  EXPECT_EQ(editor.Attribute("Title"), WmaValue::Text(u""));
  ASSERT_TRUE(editor.SetAttribute("Title", WmaValue::Text(u"First title")));
  ASSERT_TRUE(editor.Flush());
  WmaEditor again;
  ASSERT_EQ(again.Open(path), 0);
  EXPECT_EQ(again.Attribute("Title"), WmaValue::Text(u"First title"));
}

}  // namespace
}  // namespace zef
