// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "player/editor_stand_in.h"
#include "player/preview.h"
#include "player/preview_host.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

struct RecordingDisplay : PreviewDisplay {
  DisplayShape shape;
  DisplayRows rows;
  void SetShape(const DisplayShape& s) override {
    shape = s;
    rows = {};
  }
  void ShowRows(const DisplayRows& r) override { rows = r; }
};

struct EditorHost : PreviewHost {
  bool editor = false;
  std::string SelectedMusicFile() override { return {}; }
  bool EditorMode() override { return editor; }
  std::string CloseHeldFile() override { return {}; }
  void RequestListRefresh() override {}
};

class PreviewLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini"), 0);
    ASSERT_TRUE(SelectModel(0));  // three lines of 128 dots
    preview.SetHost(&host);
  }
  void TearDown() override { FreeCatalogue(); }

  std::string Copy(const std::string& fixture, const std::string& as) {
    const std::string path = dir.Path(as);
    std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/" + fixture, path);
    return path;
  }

  test::TempDir dir;
  RecordingDisplay display;
  RecordingMessageSink sink;
  EditorHost host;
  Preview preview{display, sink};
};

TEST_F(PreviewLoadTest, AMarkedFileShowsItsRowsWithItsDisplay) {
  const std::string path = Copy("ogg/plain.ogg", "song.ogg");
  ASSERT_TRUE(MarkFromText(path, "[00:01:00]first line\r\n[00:02:00]second line\r\n", "", sink));
  ASSERT_TRUE(preview.LoadFromFile(path));
  EXPECT_TRUE(preview.Loaded());
  preview.Start(1000);
  EXPECT_EQ(display.shape, (DisplayShape{128, 3, 128, 6}));
  preview.Tick(1.2, 1000, false);
  EXPECT_EQ(display.rows.texts, std::vector<std::string>{"first line"});
  preview.Tick(2.0, 1000, false);
  EXPECT_EQ(display.rows.texts, std::vector<std::string>{"second line"});

  // Stopped: the rows go, the width is 160 again until a block sets it.
  preview.Clear();
  EXPECT_TRUE(display.rows.texts.empty());
  EXPECT_EQ(display.shape.width_dots, Preview::kResetWidth);
}

// The display of an idle preview follows the model chosen; a song's block
// keeps the display it was made for.
TEST_F(PreviewLoadTest, TheIdleDisplayFollowsTheModelChosen) {
  ASSERT_TRUE(SelectModel(2));  // seven lines of 160 dots
  preview.FollowCurrentModel();
  EXPECT_EQ(display.shape, (DisplayShape{Preview::kResetWidth, 7, 160, 8}));

  ASSERT_TRUE(SelectModel(0));
  const std::string path = Copy("ogg/plain.ogg", "song.ogg");
  ASSERT_TRUE(MarkFromText(path, "[00:01:00]first line\r\n", "", sink));
  ASSERT_TRUE(preview.LoadFromFile(path));
  ASSERT_TRUE(SelectModel(1));
  preview.FollowCurrentModel();
  EXPECT_EQ(display.shape, (DisplayShape{128, 3, 128, 6}));
}

// A file without lyrics plays on with "No ZEF File.." in row 1 once the
// panel drops the lyrics; a file whose tag was read holds the loaded flag
// until then.
TEST_F(PreviewLoadTest, WithoutLyricsTheDisplaySaysSo) {
  struct Case {
    std::string path;
    bool loaded;
  } cases[] = {
      {Copy("mp3/id3v2.mp3", "tagged.mp3"), true},  // a tag without lyrics
      {Copy("mp3/id3v1.mp3", "untagged.mp3"), false},
      {Copy("ogg/plain.ogg", "plain.ogg"), false},
      {dir.Path("missing.mp3"), false},
      {dir.Write("notes.txt", "[00:01:00]x\r\n"), false},
      {dir.Path("no-extension"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(preview.LoadFromFile(c.path));
    EXPECT_EQ(preview.Loaded(), c.loaded);
    EXPECT_EQ(preview.Lines().Count(), 0);
  }
  preview.Start(1000);
  preview.DropLyrics();
  preview.Tick(0.1, 1000, false);
  EXPECT_EQ(display.rows.message_row, 1);
  EXPECT_EQ(display.rows.texts, (std::vector<std::string>{"", Preview::kNoZefFile}));

  // On a display of one line it takes row 0.
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                    "[TICKER]\nName=TICKER\nDisplayLines=1\nHiVersion=1\nLoVersion=2\n")),
            1);
  preview.Reset();
  preview.Tick(0.1, 1000, false);
  EXPECT_EQ(display.rows.message_row, 0);
  EXPECT_EQ(display.rows.texts, std::vector<std::string>{Preview::kNoZefFile});
}

// In editor mode the rows are those the editor's text would mark: the same
// records, times and pieces as the file marked with it.
TEST_F(PreviewLoadTest, TheEditorsRowsAsTheyWouldBeMarked) {
  test::EditorStandIn editor({
      {"00:01:00", "a line long enough to take two rows on the player", true},
      {"", "not synced yet", false},
      {"00:04:50", "short", true},
  });
  preview.SetEditor(&editor.Link());
  host.editor = true;

  const std::string path = Copy("mp3/id3v2.mp3", "song.mp3");
  ASSERT_TRUE(MarkFromText(path, editor.Link().ExportText(), "", sink));
  Preview marked(display, sink);
  ASSERT_TRUE(marked.LoadFromFile(path));

  preview.LoadFromEditor();
  ASSERT_TRUE(preview.Loaded());
  const auto& shown = preview.Lines().Records();
  const auto& in_file = marked.Lines().Records();
  ASSERT_EQ(shown.size(), in_file.size());
  ASSERT_GT(shown.size(), 2u);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].time_cs, in_file[i].time_cs) << i;
    EXPECT_EQ(shown[i].text, in_file[i].text) << i;
    EXPECT_EQ(shown[i].group, in_file[i].group) << i;
  }
  // The long line's first page: its start and the pieces that fit.
  std::vector<std::string> first_page = {shown[0].text};
  for (size_t i = 1; i < 3 && shown[i].group == -1; ++i) first_page.push_back(shown[i].text);
  ASSERT_GT(first_page.size(), 1u);
  preview.Start(1000);
  preview.Tick(1.0, 1000, false);
  EXPECT_EQ(display.rows.texts, first_page);

  // Nothing synced: nothing shown and nothing said; a text that gives no
  // line cannot be shown.
  EXPECT_TRUE(sink.messages.empty());
  for (int r = 0; r < editor.rows.Count(); ++r) editor.rows.ClearTime(r);
  preview.LoadFromEditor();
  EXPECT_FALSE(preview.Loaded());
  EXPECT_TRUE(sink.messages.empty());
  editor.rows.Assign({{"00:01:00", "", true}});
  preview.LoadFromEditor();
  EXPECT_FALSE(preview.Loaded());
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, Preview::kEditorFailed);
}

}  // namespace
}  // namespace zef
