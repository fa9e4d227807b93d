// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/command_availability.h"

namespace zef {
namespace {

using Action = CommandDecision::Action;
namespace msg = command_message;

// The fields are the model's name, the text its marked files show in the list, and two flags; the
// lenient model below sets both to true and then takes VBR files and Windows Media DRM.
const ModelFacts kModel1{"MODEL1", "3 LINES", false, false};

// Builds the expected pairs of row index and file name from a braced list, so a batch can be
// compared in one expression.
std::vector<std::pair<int, std::string>> Batch(std::initializer_list<std::pair<int, std::string>> entries) {
  return entries;
}

// Each row is a name, its marking column and whether it is selected; a.mp3 already shows "3
// LINES", the model's own text, so it is left out, while "2 LINES" counts as not marked for this
// model.
TEST(ZefMarkingTest, AllRowsSelectedSendsOnlyTheFilesNotMarkedForTheCurrentModel) {
  std::vector<ListRow> rows = {{"a.mp3", "3 LINES", true}, {"b.mp3", "NO", true}, {"c.ogg", "2 LINES", true}};
  CommandDecision d = DecideZefMarking(rows, std::nullopt, kModel1);
  EXPECT_EQ(d.action, Action::kOpenBatch);
  // The indices are positions in the whole row list, not in the batch.
  EXPECT_EQ(d.batch, Batch({{1, "b.mp3"}, {2, "c.ogg"}}));
}

TEST(ZefMarkingTest, ChecksAndMessages) {
  const std::vector<ListRow> one_unmarked = {{"song.mp3", "NO", true}, {"other.mp3", "NO", false}};
  FileFacts vbr;
  vbr.vbr = true;
  FileFacts marked;
  // A marking_state of 100 makes the file count as already marked.
  marked.marking_state = 100;
  struct Case {
    const char* what;
    std::vector<ListRow> rows;
    // When facts for a single file are given, its own check decides the message, even though one
    // row is selected and unmarked.
    std::optional<FileFacts> single;
    Action action;
    std::string message;
  } cases[] = {
      {"empty list", {}, std::nullopt, Action::kNothing, ""},
      {"one VBR file", one_unmarked, vbr, Action::kMessage, msg::kVbrNotSupported},
      {"one marked file", one_unmarked, marked, Action::kMessage, msg::kAlreadyMarked},
      {"nothing selected", {{"a.mp3", "NO", false}}, std::nullopt, Action::kMessage, msg::kNoMusicFile},
      {"every selected row marked",
       {{"a.mp3", "3 LINES", true}, {"b.mp3", "2 LINES", true}, {"c.mp3", "NO", false}},
       std::nullopt,
       Action::kMessage,
       msg::kAlreadyMarked},
      {"only a folder",
       {{"Folder", "", true}, {"b.mp3", "NO", false}},
       std::nullopt,
       Action::kMessage,
       msg::kNoMusicFile},
  };
  for (const Case& c : cases) {
    CommandDecision d = DecideZefMarking(c.rows, c.single, kModel1);
    EXPECT_EQ(d.action, c.action) << c.what;
    EXPECT_EQ(d.message, c.message) << c.what;
  }
  // A partial selection takes the selected rows only.
  CommandDecision d = DecideZefMarking({{"a.mp3", "NO", false}, {"b.mp3", "NO", true}, {"F", "", true}},
                                       std::nullopt, kModel1);
  // The selected row with an empty marking column is treated as a folder and skipped, and b.mp3
  // keeps its index 1.
  EXPECT_EQ(d.batch, Batch({{1, "b.mp3"}}));
}

TEST(DeleteLyricsTest, OnlyMarkedFilesAreAskedFor) {
  CommandDecision d =
      DecideDeleteLyrics({{"a.mp3", "3 LINES", true}, {"b.mp3", "NO", true}, {"c.mp3", "7 LINES", false}});
  EXPECT_EQ(d.action, Action::kAsk);
  EXPECT_EQ(d.message, msg::kConfirmDelete);
  EXPECT_EQ(d.kind, MessageKind::Question);
  // Only selected rows whose marking column is not "NO" are asked for; c.mp3 is marked but
  // unselected.
  EXPECT_EQ(d.batch, Batch({{0, "a.mp3"}}));

  // A selection with only "NO" rows says there are no files to delete from, while a selected
  // folder, or no selection at all, gives the no-music-file message instead.
  EXPECT_EQ(DecideDeleteLyrics({{"a.mp3", "NO", true}, {"b.mp3", "NO", true}}).message, msg::kNoZefFiles);
  EXPECT_EQ(DecideDeleteLyrics({{"a.mp3", "NO", true}, {"F", "", true}}).message, msg::kNoMusicFile);
  EXPECT_EQ(DecideDeleteLyrics({{"a.mp3", "3 LINES", false}}).message, msg::kNoMusicFile);
}

TEST(EnterEditorTest, Checks) {
  FileFacts plain;
  FileFacts folder;
  folder.music_file = false;
  FileFacts drm;
  drm.drm = true;
  FileFacts wm_drm;
  wm_drm.wm_drm = true;
  FileFacts broken;
  broken.broken = true;
  FileFacts vbr;
  vbr.vbr = true;
  FileFacts other_model;
  // Both of these count as marked; only the marked model's name decides between refusing with
  // kOtherModel and letting the file in.
  other_model.marking_state = 100;
  other_model.marked_model = "MODEL2";
  FileFacts same_model = other_model;
  same_model.marked_model = "MODEL1";
  struct Case {
    int selected;
    std::optional<FileFacts> file;
    std::optional<std::string> message;
  } cases[] = {
      {0, std::nullopt, msg::kNoMusicFile}, {2, plain, msg::kOneAtATime},
      {1, folder, msg::kNoMusicFile},       {1, drm, msg::kDrmNoEdit},
      {1, wm_drm, msg::kDrmNoEdit},         {1, broken, msg::kMayBeBroken},
      {1, vbr, msg::kVbrNotSupported},      {1, other_model, msg::kOtherModel},
      {1, same_model, std::nullopt},        {1, plain, std::nullopt},
  };
  // The count of selected items is checked before the file's facts: zero or two selected fail even
  // for a plain file.
  for (const Case& c : cases) EXPECT_EQ(CheckEnterEditor(c.selected, c.file, kModel1), c.message);
  // A model that takes VBR files and Windows Media DRM lets those in.
  const ModelFacts lenient{"MODEL1", "3 LINES", true, true};
  EXPECT_EQ(CheckEnterEditor(1, vbr, lenient), std::nullopt);
  EXPECT_EQ(CheckEnterEditor(1, wm_drm, lenient), std::nullopt);
}

// Takes its vector by value and sorts the copy, so the comparison below ignores the order in which
// items are greyed.
std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(ListMenuTest, GreyedItems) {
  using Place = ListMenuContext::Place;
  FileFacts file;
  file.marking_state = 100;
  FileFacts no_block;
  // A marking_state of 5, unlike 100, also greys the delete-lyrics item.
  no_block.marking_state = 5;
  FileFacts folder;
  folder.music_file = false;
  struct Case {
    const char* what;
    ListMenuContext context;
    std::vector<int> greyed;
  } cases[] = {
      {"drive list",
       {Place::kDriveOrShellList, 3, 1},
       {kMenuPlay, kMenuEdit, kMenuSearch, kMenuDelete, kMenuRename, kMenuDeleteLyrics, kMenuNewFolder}},
      {"empty folder",
       {Place::kFolder, 0, 0},
       {kMenuPlay, kMenuSearch, kMenuEdit, kMenuDelete, kMenuRename, kMenuDeleteLyrics, kMenuSelectAll}},
      {"no selection",
       {Place::kFolder, 4, 0},
       {kMenuPlay, kMenuEdit, kMenuSearch, kMenuDelete, kMenuRename, kMenuDeleteLyrics}},
      {"one marked file", {Place::kFolder, 4, 1, file}, {kMenuNewFolder}},
      {"one file without a block", {Place::kFolder, 4, 1, no_block}, {kMenuNewFolder, kMenuDeleteLyrics}},
      {"one folder",
       {Place::kFolder, 4, 1, folder},
       {kMenuPlay, kMenuSearch, kMenuDeleteLyrics, kMenuEdit, kMenuNewFolder}},
      {"two files",
       {Place::kFolder, 4, 2},
       {kMenuPlay, kMenuSearch, kMenuDeleteLyrics, kMenuEdit, kMenuNewFolder}},
      {"desktop file", {Place::kDesktop, 4, 1, std::nullopt, true, false}, {kMenuSearch}},
      {"desktop item without a name",
       {Place::kDesktop, 4, 1, std::nullopt, false, true},
       {kMenuPlay, kMenuSearch, kMenuDeleteLyrics, kMenuEdit, kMenuNewFolder, kMenuDelete, kMenuRename}},
  };
  // Each context gives the place, the number of items, the number selected, and optionally the
  // selected file's facts.
  for (const Case& c : cases) EXPECT_EQ(Sorted(GreyedListMenuItems(c.context)), Sorted(c.greyed)) << c.what;
}

TEST(CommandAvailabilityTest, CommandsWaitForThePartsTheyNeed) {
  CommandAvailability a;
  // These command ids need no feature, so they are enabled and give an empty reason from the
  // start.
  for (int always : {3006, 3007, 3010, 3011, 3012, 3013, 57664, 57665, 32774, 24578}) {
    EXPECT_TRUE(a.Enabled(always)) << always;
    EXPECT_EQ(a.DisabledReason(always), "");
  }
  EXPECT_FALSE(a.Enabled(3000));
  // The reason names every feature the command still lacks and shrinks as each one is provided.
  EXPECT_EQ(a.DisabledReason(3000),
            "Not available in this version yet: it needs the music list and batch marking.");
  a.Provide(Feature::kMusicList);
  EXPECT_TRUE(a.Enabled(3005));
  EXPECT_EQ(a.DisabledReason(3000), "Not available in this version yet: it needs batch marking.");
  a.Provide(Feature::kBatchDialogs);
  EXPECT_TRUE(a.Enabled(3000));
  EXPECT_TRUE(a.Enabled(32771));
  // Having both the music list and the batch dialogs is not enough for 3004; it waits for the
  // media panel.
  EXPECT_FALSE(a.Enabled(3004));
  a.Provide(Feature::kMediaPanel);
  EXPECT_TRUE(a.Enabled(3004));
}

}  // namespace
}  // namespace zef
