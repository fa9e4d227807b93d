// SPDX-License-Identifier: GPL-3.0-or-later
// The sync editor's commands over real music files (copies of the fixtures)
// and the real marking engine, with playback and the window played by
// fakes.
#include "editor/sync_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "editor/editor_playback.h"
#include "editor/sync_editor_view.h"
#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "platform/memory_settings_store.h"
#include "platform/message_sink.h"
#include "service/running_service.h"
#include "support/temp_dir.h"
#include "zef/file_block.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// Fake playback whose IsActive and Position come from fields the test sets. Each command is logged
// as text in calls, so a test can check the order of plays and seeks. SeekTo logs centiseconds and
// SeekBy logs seconds.
class FakePlayback : public EditorPlayback {
 public:
  // When this is false, Space writes no time.
  bool active = false;
  double position = 0;
  std::vector<std::string> calls;

  bool IsActive() override { return active; }
  double Position() override { return position; }
  void SeekTo(int32_t cs) override { calls.push_back("seek to " + std::to_string(cs)); }
  void SeekBy(int32_t s) override { calls.push_back("seek by " + std::to_string(s)); }
  void Play(const std::string& path) override { calls.push_back("play " + path); }
  void Pause() override { calls.push_back("pause"); }
  void Stop() override { calls.push_back("stop"); }
  // This logs "stop" only when something was active, then clears active. Tests read player.active
  // afterwards to see that playback was stopped.
  void StopIfPlaying() override {
    if (active) calls.push_back("stop");
    active = false;
  }
};

// Scripted window: each optional field is the answer to one dialog, and nullopt stands for Cancel.
// shown records every row the editor scrolls to.
class FakeView : public SyncEditorView {
 public:
  std::vector<int> selected;
  std::vector<int> shown;
  std::optional<std::vector<std::string>> typed;  // nullopt: Cancel
  std::optional<std::string> import_file;
  std::optional<SyncEditorSettings> new_settings;
  int busy = 0;

  std::vector<int> SelectedTimeRows() override { return selected; }
  void ShowRow(int row) override { shown.push_back(row); }
  // Cancel returns false and leaves lines untouched. Otherwise the scripted lines replace them.
  bool AskTypedLines(std::vector<std::string>& lines) override {
    if (!typed) return false;
    lines = *typed;
    return true;
  }
  std::optional<std::string> ChooseImportFile() override { return import_file; }
  bool EditSettings(SyncEditorSettings& values) override {
    if (!new_settings) return false;
    values = *new_settings;
    return true;
  }
  // This counts only the calls that switch busy on.
  void SetBusy(bool on) override { busy += on ? 1 : 0; }
};

// SetUp needs at least one model in the real catalogue, and TearDown frees it again. The members
// are declared before editor, so they exist before editor binds to them.
class SyncEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(LoadCatalogue(ZEF_SOURCE_DIR "/data/PlayerInfos.ini"), 0); }
  void TearDown() override { FreeCatalogue(); }

  // This copies a fixture into the temp dir under its own file name, so marking never writes to
  // the fixture itself.
  std::string Copy(const std::string& fixture) {
    const std::string to = dir.Path(fs::path(fixture).filename().string());
    fs::copy_file(std::string(ZEF_TEST_DATA) + "/" + fixture, to, fs::copy_options::overwrite_existing);
    return to;
  }
  // The line records of the file's block: (time, text).
  std::vector<std::pair<int32_t, std::string>> Records(const std::string& path) {
    // This expects a readable block. It returns an empty list when decoding fails, so the
    // comparisons fail instead of dereferencing nothing.
    const FileBlock found = ReadFileBlock(path);
    EXPECT_EQ(found.state, 0);
    std::optional<DecodedBlock> block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
    std::vector<std::pair<int32_t, std::string>> out;
    if (!block) return out;
    for (const DecodedRecord& r : block->records) out.emplace_back(r.time_cs, r.text);
    return out;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& m : sink.messages) out.push_back(m.text);
    return out;
  }
  // Types three lines through the Input Lyrics dialog.
  void TypeThreeLines() {
    // The Yes answers the question InputLyrics may ask before it replaces the rows. The empty
    // fourth line still becomes a row.
    view.typed = std::vector<std::string>{"first", "second", "third", ""};
    sink.answers = {MessageAnswer::Yes};
    editor.InputLyrics();
  }
  // The position is in seconds. OnKey must report Space as handled even when nothing plays.
  void PressSpaceAt(double seconds) {
    player.position = seconds;
    EXPECT_TRUE(editor.OnKey(SyncKeyCode::kSpace, false, false));
  }

  test::TempDir dir;
  SyncRows rows;
  FakePlayback player;
  FakeView view;
  RecordingMessageSink sink;
  MemorySettingsStore settings;
  SyncEditor editor{rows, player, view, sink, settings};
};

// Each Space press fills the next row, with the time written as minutes:seconds:centiseconds and
// the centiseconds cut off, not rounded. For example, 1.234 s becomes "00:01:23", which is the
// record time 123. Reopening the file reads those records back as synced rows.
TEST_F(SyncEditorTest, TypedLinesSyncedWithSpaceAreMarkedIntoTheFile) {
  const std::string song = Copy("ogg/long.ogg");
  ASSERT_TRUE(editor.Open(song));
  EXPECT_TRUE(editor.HadNoLyrics());
  EXPECT_FALSE(editor.HasUnsavedChanges());
  TypeThreeLines();
  // Lines without times are not exported: nothing to lose, nothing to mark.
  EXPECT_FALSE(editor.HasUnsavedChanges());
  // While no row has a time, Mark writes nothing and the file still reports kStateNoBlock.
  EXPECT_FALSE(editor.Mark());
  EXPECT_EQ(ReadFileBlock(song).state, kStateNoBlock);

  PressSpaceAt(1.0);  // nothing plays: nothing is written
  EXPECT_EQ(rows.At(0).time, "");
  player.active = true;
  // Playback now counts as active, so each press writes a time. The three presses fill rows 0, 1
  // and 2 in turn, and the view is asked to show each of those rows.
  PressSpaceAt(1.234);
  PressSpaceAt(2.5);
  PressSpaceAt(4.019);
  EXPECT_EQ(rows.At(0).time, "00:01:23");
  EXPECT_EQ(rows.At(2).time, "00:04:01");
  EXPECT_EQ(view.shown, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(editor.Modified());
  EXPECT_TRUE(editor.HasUnsavedChanges());

  // Marking writes the block. "Complete" is the last message, and afterwards the rows count as
  // saved.
  ASSERT_TRUE(editor.Mark());
  EXPECT_EQ(Shown().back(), "Complete");
  EXPECT_FALSE(editor.HasUnsavedChanges());
  EXPECT_EQ(Records(song),
            (std::vector<std::pair<int32_t, std::string>>{{123, "first"}, {250, "second"}, {401, "third"}}));

  // Opened again, the file's lines come back as synced rows.
  editor.Close();
  // Reopening turns the record at 250 cs back into "00:02:50", marked as synced.
  ASSERT_TRUE(editor.Open(song));
  EXPECT_TRUE(editor.Loaded());
  EXPECT_FALSE(editor.HadNoLyrics());
  EXPECT_EQ(rows.At(1), (EditorRow{"00:02:50", "second", true}));
  EXPECT_FALSE(editor.HasUnsavedChanges());
}

// The tap delay of 180 ms, or 18 cs, is taken off the time that Space writes. For 2.0505 s that
// gives 205 − 18 = 187, which is "00:01:87". For 0.1 s, 10 − 18 would fall below zero, so the time
// is held at 00:00:00. The observer gets the raw position and the time that was written.
TEST_F(SyncEditorTest, TheTapDelayIsTakenOffTheTimesSetAndNothingElse) {
  SyncEditorSettings values;
  values.tap_delay_ms = 180;
  editor.SetSettings(values);
  ASSERT_TRUE(editor.Open(Copy("ogg/long.ogg")));
  TypeThreeLines();
  player.active = true;
  std::vector<std::pair<double, int32_t>> told;
  editor.SetTimeObserver([&](int, double position, int32_t time) { told.emplace_back(position, time); });
  PressSpaceAt(0.1);  // earlier than the delay: 00:00:00
  PressSpaceAt(2.0505);
  EXPECT_EQ(rows.At(0).time, "00:00:00");
  EXPECT_EQ(rows.At(1).time, "00:01:87");
  EXPECT_EQ(told, (std::vector<std::pair<double, int32_t>>{{0.1, 0}, {2.0505, 187}}));
  // The play offset jumps and the time steps do not feel it.
  view.selected = {1};
  editor.OnKey(SyncKeyCode::kPadPlus, false, false);
  EXPECT_EQ(rows.At(1).time, "00:02:07");
}

// A lyric this long cannot keep its breaks, but it is still marked. The message "1" followed by
// kBreaksLeftOut counts the one row whose breaks were dropped.
TEST_F(SyncEditorTest, ALyricTooLongForItsLineBreaksIsMarkedWithoutThemAndSaysSo) {
  const std::string song = Copy("ogg/long.ogg");
  ASSERT_TRUE(editor.Open(song));
  const std::string mark(kBreakMark);
  rows.Assign({{"00:01:00", "a" + mark + std::string(300, 'b') + mark + "c", true}});
  ASSERT_TRUE(editor.Mark());
  const std::vector<std::string> shown = Shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "1" + std::string(editor_message::kBreaksLeftOut)), shown.end());
  EXPECT_EQ(shown.back(), "Complete");
}

// garbage.mp3 opens, but marking it fails. The failure message names the file, and the changes
// stay unsaved.
TEST_F(SyncEditorTest, AFailedMarkKeepsTheChangesUnsavedAndClosingAsks) {
  const std::string broken = Copy("mp3/garbage.mp3");
  ASSERT_TRUE(editor.Open(broken));
  rows.Assign({{"", "a line", false}});
  player.active = true;
  // Space gives the typed row a time, so Mark has something to write.
  PressSpaceAt(3.0);
  EXPECT_FALSE(editor.Mark());
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_EQ(sink.messages.back().text.rfind("Fail\r\n\r\ngarbage.mp3: ", 0), 0u) << sink.messages.back().text;
  EXPECT_TRUE(editor.HasUnsavedChanges());

  sink.messages.clear();
  // Answering No to the question at close throws the changes away, so Modified is false
  // afterwards.
  sink.answers = {MessageAnswer::No};
  editor.Close();
  EXPECT_EQ(Shown(), (std::vector<std::string>{editor_message::kAskMarkBeforeClose}));
  EXPECT_FALSE(editor.Modified());
}

// When Close is answered Yes, it stops playback, marks the file and posts the new lyrics. The post
// gets no reply, so the test polls the fake service for up to 300 × 10 ms. The upload is named
// after the file without its extension. It holds only the synced row, with no trailing line break.
TEST_F(SyncEditorTest, ClosingMarksWhenAskedAndSendsNewLyricsToTheService) {
  test::RunningService service;
  editor.SetUploadSession(&service.session);
  const std::string song = Copy("ogg/long.ogg");
  ASSERT_TRUE(editor.Open(song));
  TypeThreeLines();
  player.active = true;
  PressSpaceAt(1.0);
  sink.answers = {MessageAnswer::Yes};
  editor.Close();
  EXPECT_EQ(Records(song).size(), 1u);
  EXPECT_FALSE(player.active);  // playback stopped first
  // The post is not answered: wait until the service has stored it.
  for (int i = 0; i < 300 && service.library->UploadCount() < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(service.library->UploadCount(), 1);
  const LyricsUpload upload = service.library->Uploads().front();
  EXPECT_EQ(upload.filename, "long");
  EXPECT_EQ(upload.contents, "[00:01:00]first");

  // Lyrics the file had already are not sent again.
  ASSERT_TRUE(editor.Open(song));
  rows.InsertRow(1, {"", "fourth", false});
  player.active = true;
  PressSpaceAt(2.0);
  sink.answers = {MessageAnswer::Yes};
  editor.Close();
  EXPECT_EQ(Records(song).size(), 2u);
  EXPECT_EQ(service.library->UploadCount(), 1);
}

// With no file open, InputLyrics only asks the user to choose a file. Once a file is open,
// answering No keeps the existing rows, and Cancel in the dialog asks nothing at all.
TEST_F(SyncEditorTest, InputLyricsNeedsAFileAndAsksBeforeReplacingTheRows) {
  view.typed = std::vector<std::string>{"new"};
  editor.InputLyrics();
  EXPECT_EQ(Shown(), (std::vector<std::string>{editor_message::kChooseFile}));

  ASSERT_TRUE(editor.Open(Copy("ogg/long.ogg")));
  rows.Assign({{"00:01:00", "kept", true}});
  sink.answers = {MessageAnswer::No};
  editor.InputLyrics();
  EXPECT_EQ(rows.At(0).lyric, "kept");
  view.typed.reset();  // Cancel: no question
  sink.messages.clear();
  editor.InputLyrics();
  EXPECT_TRUE(sink.messages.empty());

  TypeThreeLines();
  // The trailing empty typed line still becomes a fourth row.
  ASSERT_EQ(rows.Count(), 4);
  EXPECT_EQ(rows.At(0), (EditorRow{"", "first", false}));
}

// Import stops playback first. The LRC times "mm:ss.xx" become the editor form "mm:ss:xx", and the
// [ti:] tag line gives no row. A file the importer cannot read reports "Failed to open file".
TEST_F(SyncEditorTest, ImportFillsTimesAndLyricsAndCountsAsAChange) {
  ASSERT_TRUE(editor.Open(Copy("ogg/long.ogg")));
  view.import_file = dir.Write("song.LRC", "[ti:Song]\r\n[00:01.50]one\r\n[00:03.00]two\r\n");
  player.active = true;
  editor.Import();
  EXPECT_FALSE(player.active);
  EXPECT_EQ(rows.At(0), (EditorRow{"00:01:50", "one", true}));
  EXPECT_EQ(rows.At(1), (EditorRow{"00:03:00", "two", true}));
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(editor.ExportText(), "[00:01:50]one\r\n[00:03:00]two\r\n");

  view.import_file = dir.Write("song.txt", "x");
  editor.Import();
  EXPECT_EQ(Shown().back(), "Failed to open file");
}

// Ctrl+Right seeks by the play offset, which is 3 s by default. Ctrl+C returns false so the grid
// can copy. PlayFrom seeks to a row's time in centiseconds and does nothing for an empty time.
// After Advanced stores {50, 5, 200}, Minus lowers 250 to 200 and Ctrl+Left seeks by −5.
TEST_F(SyncEditorTest, KeysDoubleClicksAndTheAdvancedDialog) {
  const std::string song = Copy("ogg/long.ogg");
  ASSERT_TRUE(editor.Open(song));
  rows.Assign({{"00:02:50", "a", true}, {"", "b", false}});
  EXPECT_TRUE(editor.OnKey(SyncKeyCode::kX, false, false));
  EXPECT_TRUE(editor.OnKey(SyncKeyCode::kLeft, false, true));  // nothing plays: consumed, no jump
  player.active = true;
  EXPECT_TRUE(editor.OnKey(SyncKeyCode::kRight, false, true));
  EXPECT_FALSE(editor.OnKey(SyncKeyCode::kC, false, true));
  editor.PlayFrom(0);
  editor.PlayFrom(1);  // an empty time: nothing
  EXPECT_EQ(player.calls, (std::vector<std::string>{"play " + song, "seek by 3", "seek to 250"}));

  view.new_settings = SyncEditorSettings{50, 5, 200};
  editor.Advanced();
  EXPECT_EQ(settings.ReadInt("SyncDigitSecond", 0), 50);
  EXPECT_EQ(settings.ReadInt("PlayOffset", 0), 5);
  EXPECT_EQ(settings.ReadInt("SyncTapDelay", -1), 200);
  view.selected = {0};
  EXPECT_FALSE(editor.OnKey(SyncKeyCode::kMinus, false, false));
  EXPECT_EQ(rows.At(0).time, "00:02:00");
  player.calls.clear();
  editor.OnKey(SyncKeyCode::kLeft, false, true);
  EXPECT_EQ(player.calls, (std::vector<std::string>{"seek by -5"}));
}

// A stored value outside its range reads as the default: 20 for the time step, 3 for the play
// offset and 1000 for the tap delay. A time step of 35 is in range and is kept.
TEST_F(SyncEditorTest, SettingsOutOfRangeReadAsTheirDefaults) {
  settings.WriteInt("SyncDigitSecond", 0);
  settings.WriteInt("PlayOffset", -3);
  settings.WriteInt("SyncTapDelay", 5000);
  EXPECT_EQ(ReadSyncEditorSettings(settings), (SyncEditorSettings{20, 3, 1000}));
  settings.WriteInt("SyncDigitSecond", 35);
  EXPECT_EQ(ReadSyncEditorSettings(settings).time_step, 35);
}

// Opening a VBR file fails with this message and leaves no path set.
TEST_F(SyncEditorTest, AVbrFileIsRefused) {
  EXPECT_FALSE(editor.Open(Copy("mp3/mpeg1-vbr-xing.mp3")));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"VBR file is not supported."}));
  EXPECT_TRUE(editor.Path().empty());
}

}  // namespace
}  // namespace zef
