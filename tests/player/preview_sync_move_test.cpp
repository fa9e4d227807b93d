// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/sync_shift.h"
#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "player/chime.h"
#include "player/editor_stand_in.h"
#include "player/preview.h"
#include "player/preview_host.h"
#include "player/sync_move_value.h"
#include "player/sync_value_edit.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "zef/file_block.h"

namespace zef {
namespace {

struct NoDisplay : PreviewDisplay {
  void SetShape(const DisplayShape&) override {}
  void ShowRows(const DisplayRows&) override {}
};

struct FakeHost : PreviewHost {
  std::string selected;
  std::string held;  // the file the player holds
  bool editor = false;
  int closes = 0;
  int refreshes = 0;
  std::string SelectedMusicFile() override { return selected; }
  bool EditorMode() override { return editor; }
  std::string CloseHeldFile() override {
    ++closes;
    return std::exchange(held, std::string());
  }
  void RequestListRefresh() override { ++refreshes; }
};

struct FakeEdit : SyncValueEdit {
  std::string text;
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
};

struct CountingChime : Chime {
  int played = 0;
  void Play() override { ++played; }
};

constexpr char kCatalogue[] = ZEF_BIN_DIR "/PlayerInfos.ini";
// The middle line is longer than a row of MODEL1: two pieces.
constexpr char kLyrics[] =
    "[00:01:50]one\r\n[00:12:34]two lines of lyrics that wrap on the player\r\n[00:20:00]three\r\n";

std::optional<DecodedBlock> BlockOf(const std::string& path) {
  const FileBlock found = ReadFileBlock(path);
  if (found.state != 0) return std::nullopt;
  return DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
}

std::vector<int32_t> Times(const DecodedBlock& block) {
  std::vector<int32_t> out;
  for (const DecodedRecord& r : block.records) out.push_back(r.time_cs);
  return out;
}

std::vector<std::string> Texts(const DecodedBlock& block) {
  std::vector<std::string> out;
  for (const DecodedRecord& r : block.records) out.push_back(r.text);
  return out;
}

class PreviewSyncMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(LoadCatalogue(kCatalogue), 0);
    ASSERT_TRUE(SelectModel(0));
    preview.SetHost(&host);
    preview.SetSyncValueEdit(&edit);
    preview.SetFileShift(ShiftLyricsSync);
    previous_chime = SetChime(&chime);
  }
  void TearDown() override {
    SetChime(previous_chime);
    FreeCatalogue();
  }

  // A copy of fixture `name` under `as`, marked with kLyrics.
  std::string Marked(const std::string& name, const std::string& as) {
    const std::string path = dir.Path(as);
    std::filesystem::remove(path);
    std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/" + name, path);
    RecordingMessageSink marking;
    EXPECT_TRUE(MarkFromText(path, kLyrics, "", marking)) << name;
    return path;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : sink.messages) out.push_back(m.text);
    return out;
  }

  test::TempDir dir;
  NoDisplay display;
  RecordingMessageSink sink;
  FakeHost host;
  FakeEdit edit;
  CountingChime chime;
  Chime* previous_chime = nullptr;
  Preview preview{display, sink};
};

// Later by 1.5 s through the panel moves every record by 150 hundredths, and
// the file is the one `zef shift` makes of the same file: the same bytes
// once both drew the same key (both seed the C generator with the time in
// seconds, so a second that turns over in between is tried again).
TEST_F(PreviewSyncMoveTest, LaterMovesEveryRecordAsZefShiftDoes) {
  for (const char* fixture : {"mp3/id3v2.mp3", "ogg/plain.ogg", "wma/plain.wma"}) {
    SCOPED_TRACE(fixture);
    const std::string ext = std::filesystem::path(fixture).extension().string();
    bool same_key = false;
    for (int attempt = 0; attempt < 3 && !same_key; ++attempt) {
      const std::string panel_copy = Marked(fixture, "panel" + ext);
      const std::string cli_copy = Marked(fixture, "cli" + ext);
      const std::optional<DecodedBlock> before = BlockOf(panel_copy);
      ASSERT_TRUE(before);
      ASSERT_GE(before->records.size(), 4u);  // the long line has two pieces

      edit.text = "1.5";
      host.selected = panel_copy;
      std::srand(static_cast<unsigned>(std::time(nullptr)));
      ASSERT_TRUE(preview.MoveSync(true)) << testing::PrintToString(Messages());
      const test::CommandResult cli = test::RunZef(
          std::string("--catalogue ") + kCatalogue + " --model MODEL1 shift --later 1.5 '" + cli_copy + "'",
          true);
      ASSERT_EQ(cli.status, 0) << cli.out;

      const std::optional<DecodedBlock> after = BlockOf(panel_copy);
      const std::optional<DecodedBlock> by_cli = BlockOf(cli_copy);
      ASSERT_TRUE(after && by_cli);
      std::vector<int32_t> expected = Times(*before);
      for (int32_t& t : expected) t += 150;
      EXPECT_EQ(Times(*after), expected);
      EXPECT_EQ(Times(*after)[1], 1384);  // 12.34 s became 0:13.84
      EXPECT_EQ(Texts(*after), Texts(*before));
      EXPECT_EQ(Times(*by_cli), expected);
      const BlockKey a = after->key_bytes, b = by_cli->key_bytes;
      same_key = a.a == b.a && a.b == b.b && a.c == b.c;
      if (same_key) {
        EXPECT_EQ(dir.Read("panel" + ext), dir.Read("cli" + ext));
      }
    }
    EXPECT_TRUE(same_key) << "the two moves never drew the same key";
  }
  for (const std::string& m : Messages()) EXPECT_EQ(m, Preview::kMoveDone);
  EXPECT_EQ(host.refreshes, static_cast<int>(sink.messages.size()));
}

TEST_F(PreviewSyncMoveTest, EarlierWarnsAndDropsLinesBeforeTheStart) {
  const std::string path = Marked("mp3/id3v2.mp3", "song.mp3");
  const std::optional<DecodedBlock> before = BlockOf(path);
  ASSERT_TRUE(before);
  host.selected = path;
  edit.text = "2.0";
  ASSERT_TRUE(preview.MoveSync(false));
  EXPECT_EQ(Messages(), (std::vector<std::string>{Preview::kMoveWarning, Preview::kMoveDone}));
  const std::optional<DecodedBlock> after = BlockOf(path);
  ASSERT_TRUE(after);
  // The line at 1.50 s is gone; the next one begins the lyrics.
  ASSERT_EQ(after->records.size(), before->records.size() - 1);
  EXPECT_EQ(after->records.front().text, before->records[1].text);
  EXPECT_EQ(after->records.front().time_cs, 1034);
}

TEST_F(PreviewSyncMoveTest, TheValueIsCheckedAndTheEditShowsTheValueInForce) {
  const std::string path = Marked("mp3/id3v2.mp3", "song.mp3");
  const std::string bytes = dir.Read("song.mp3");
  host.selected = path;
  EXPECT_EQ(edit.text, "0.0");  // as the edit starts

  edit.text = "0";  // the value at start is no value either
  EXPECT_FALSE(preview.MoveSync(true));
  EXPECT_EQ(edit.text, "0.0");
  edit.text = "2";
  ASSERT_TRUE(preview.MoveSync(true));
  EXPECT_EQ(edit.text, "2.0");
  sink.messages.clear();
  for (const char* refused : {"0", "100", "0.05", "abc"}) {
    edit.text = refused;
    EXPECT_FALSE(preview.MoveSync(true)) << refused;
    EXPECT_EQ(edit.text, "2.0") << refused;  // the previous value returns
  }
  EXPECT_EQ(Messages(), std::vector<std::string>(4, kWrongSyncValueMessage));

  // 99.9 is a value, but no move that large is made.
  const std::string moved = dir.Read("song.mp3");
  sink.messages.clear();
  edit.text = "99.9";
  EXPECT_FALSE(preview.MoveSync(true));
  EXPECT_EQ(edit.text, "99.9");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to sync move"});
  EXPECT_EQ(dir.Read("song.mp3"), moved);
  EXPECT_NE(moved, bytes);
}

TEST_F(PreviewSyncMoveTest, WhatIsMovedAndWhatIsRefused) {
  const std::string held = Marked("mp3/id3v2.mp3", "playing.mp3");
  const std::string selected = Marked("mp3/id3v2.mp3", "selected.mp3");
  const std::string selected_bytes = dir.Read("selected.mp3");
  edit.text = "1.0";

  // Nothing selected: only the chime.
  EXPECT_FALSE(preview.MoveSync(true));
  EXPECT_EQ(chime.played, 1);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(host.closes, 0);

  // The file the player holds is closed and moved, not the selected one.
  host.selected = selected;
  host.held = held;
  ASSERT_TRUE(preview.MoveSync(true));
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(BlockOf(held)->records.front().time_cs, 250);
  EXPECT_EQ(dir.Read("selected.mp3"), selected_bytes);

  // A file without lyrics, and lyrics made for another model.
  sink.messages.clear();
  const std::string plain = dir.Path("plain.mp3");
  std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/mp3/id3v2.mp3", plain);
  host.selected = plain;
  EXPECT_FALSE(preview.MoveSync(true));
  ASSERT_TRUE(SelectModel(1));
  host.selected = selected;
  EXPECT_FALSE(preview.MoveSync(true));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot find the Lyrics.\r\nPlease try the Lyrics Marking",
                                                  "Wrong Line Type"}));
  EXPECT_EQ(dir.Read("selected.mp3"), selected_bytes);
}

// In editor mode the editor's rows move and no file is written; a time
// moved before the start stays at the start, a row without a time keeps
// none.
TEST_F(PreviewSyncMoveTest, InEditorModeTheRowsMove) {
  const std::string path = Marked("mp3/id3v2.mp3", "song.mp3");
  const std::string bytes = dir.Read("song.mp3");
  test::EditorStandIn editor(
      {{"00:01:50", "one", true}, {"", "not timed", false}, {"01:00:00", "two", true}});
  const std::vector<EditorRow>& rows = editor.rows.Rows();
  preview.SetEditor(&editor.Link());
  host.editor = true;
  host.selected = path;
  edit.text = "2.5";
  ASSERT_TRUE(preview.MoveSync(false));
  EXPECT_EQ(rows[0].time, "00:00:00");
  EXPECT_EQ(rows[1].time, "");
  EXPECT_EQ(rows[2].time, "00:57:50");
  edit.text = "99.9";
  ASSERT_TRUE(preview.MoveSync(true));
  EXPECT_EQ(rows[2].time, "02:37:40");
  EXPECT_EQ(dir.Read("song.mp3"), bytes);
  EXPECT_EQ(host.closes, 0);
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
}  // namespace zef
