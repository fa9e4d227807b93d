// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "browser/folder_reader.h"
#include "browser/list_sorter.h"
#include "browser/music_list_row.h"
#include "browser/music_summary.h"
#include "browser/selection_status.h"
#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
// ZEF_TEST_DATA is a macro naming the folder of the test fixtures. The fixture paths below are
// relative to it.
const std::string kData = ZEF_TEST_DATA;

// Sorts on column 0, ascending, as text, so the result does not depend on read order. Folders come
// first in the expected lists and carry a "dir:" prefix.
std::vector<std::string> SortedNames(std::vector<MusicListRow> rows) {
  SortRows(rows, 0, true, SortKind::kText);
  std::vector<std::string> names;
  for (const MusicListRow& r : rows) names.push_back((r.IsFolder() ? "dir:" : "") + r.Name());
  return names;
}

// Sizes are rounded up to whole kilobytes: c.ogg has 1025 bytes, and 1025/1024 is just over 1,
// which shows as "2 KB". Extensions match in any case, as "a.MP3" shows.
TEST(FolderListing, FoldersFirstMusicFilesOnly) {
  test::TempDir dir;
  dir.Write("a.MP3", "x");
  dir.Write("b.txt", "x");
  dir.Write("c.ogg", std::string(1025, 'x'));
  dir.Write(".hidden.mp3", "x");  // a hidden file is still listed
  dir.Write("song.mp3x", "x");    // three characters of the extension count
  fs::create_directories(dir.Path("d"));
  fs::create_directories(dir.Path(".cache"));
  fs::create_directories(dir.Path("e.mp3"));   // a folder, whatever its name
  fs::create_directories(dir.Path(".f.mp3"));  // a hidden folder is not a music file
  // A hidden folder such as ".cache" is left out, unlike a hidden file.
  FolderContents c = ReadFolderRows(dir.Folder());
  EXPECT_EQ(c.error, 0);
  EXPECT_EQ(SortedNames(c.rows),
            (std::vector<std::string>{"dir:d", "dir:e.mp3", ".hidden.mp3", "a.MP3", "c.ogg", "song.mp3x"}));
  auto c_ogg = std::find_if(c.rows.begin(), c.rows.end(), [](auto& r) { return r.Name() == "c.ogg"; });
  EXPECT_EQ(c_ogg->columns[2], "2 KB");
}

// The self-link, the dangling link and the pipe are dropped without an error. The link to its own
// folder is listed as a folder, and the non-UTF-8 name is kept byte for byte.
TEST(FolderListing, OddEntriesNeverStopAListing) {
  test::TempDir dir;
  dir.Write("ok.mp3", "x");
  fs::create_symlink("loop.mp3", dir.Path("loop.mp3"));  // a link to itself
  fs::create_symlink("nowhere.ogg", dir.Path("dangling.ogg"));
  fs::create_symlink(dir.Path(""), dir.Path("back"));          // a link to its own folder
  ASSERT_EQ(::mkfifo(dir.Path("pipe.mp3").c_str(), 0600), 0);  // would block a reader
  std::string odd_name = "caf\xe9 \xff.mp3";                   // not UTF-8
  dir.Write(odd_name, "x");
  FolderContents c = ReadFolderRows(dir.Folder());
  EXPECT_EQ(SortedNames(c.rows), (std::vector<std::string>{"dir:back", odd_name, "ok.mp3"}));

  // Summaries: the pipe is no music file; a vanished file is reported so.
  MusicSummary s;
  EXPECT_EQ(ReadMusicSummary(dir.Path("pipe.mp3"), s), SummaryRead::kVanished);
  EXPECT_EQ(ReadMusicSummary(dir.Path("gone.mp3"), s), SummaryRead::kVanished);
  EXPECT_EQ(ReadMusicSummary(dir.Path(odd_name), s), SummaryRead::kRead);

  // A folder that cannot be read gives its error.
  EXPECT_EQ(ReadFolderRows(dir.Path("ok.mp3") + "/").error, ENOTDIR);
  EXPECT_EQ(ReadFolderRows(dir.Path("missing/")).error, ENOENT);
}

// Recycle folders in either case and hidden folders are left out, and only direct children are
// returned: Other, not Other/deeper.
TEST(FolderListing, SubfoldersForTheTree) {
  test::TempDir dir;
  for (const char* d : {"Music", "RECYCLED", "recycled", ".git", "Other/deeper"})
    fs::create_directories(dir.Path(d));
  dir.Write("file.mp3", "");
  auto names = ReadSubfolders(dir.Folder());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Music", "Other"}));
  EXPECT_TRUE(HasSubfolders(dir.Path("Other")));
  EXPECT_FALSE(HasSubfolders(dir.Path("Music")));
  int error = 0;
  ReadSubfolders(dir.Path("none"), &error);
  EXPECT_EQ(error, ENOENT);
}

// Every row uses the size 12000, and 12000/1024 is about 11.7, which rounds up to "12 KB". Column
// 1 is "NO" for an unmarked file. The time column gets a "VBR, " prefix, or reads "DRM" for the
// wrapped file.
TEST(FolderListing, RowsFromSummaries) {
  struct Case {
    const char* fixture;
    const char* time;
    const char* status0;
  } cases[] = {
      {"mp3/mpeg1-cbr-stereo.mp3", "00:01", "Bitrate: 64Kbps"},
      {"mp3/mpeg1-vbr-xing.mp3", "VBR, 00:02", "VBR File"},
      {"mp3/drm-wrapper.mp3", "DRM", "Bitrate: 0Kbps"},
      {"ogg/plain.ogg", "00:01", "Bitrate: 24Kbps"},
      {"wma/tagged.wma", "00:01", "Bitrate: 32Kbps"},
  };
  for (const Case& c : cases) {
    MusicSummary s;
    ASSERT_EQ(ReadMusicSummary(kData + "/" + c.fixture, s), SummaryRead::kRead);
    MusicListRow row = MusicFileRow(c.fixture, 12000);
    ApplySummary(row, s, false);
    EXPECT_EQ(row.columns[1], "NO") << c.fixture;
    EXPECT_EQ(row.columns[2], "12 KB");
    EXPECT_EQ(row.columns[3], c.time) << c.fixture;
    EXPECT_EQ(SelectionStatus(s, c.fixture)[0], c.status0) << c.fixture;
  }
  // A kPlayTimeBroken play time and a summary marked unreadable both show "BROKEN".
  MusicSummary broken;
  broken.play_time_cs = MusicSummary::kPlayTimeBroken;
  EXPECT_EQ(TimeText(broken), "BROKEN");
  MusicSummary unreadable;
  unreadable.readable = false;
  EXPECT_EQ(TimeText(unreadable), "BROKEN");
}

// Without a tag, part 1 says "Empty Tag!" and part 2 is the file name without its folder and
// extension.
TEST(FolderListing, StatusNamesTheSongOrTheFile) {
  MusicSummary s;
  ASSERT_EQ(ReadMusicSummary(kData + "/wma/tagged.wma", s), SummaryRead::kRead);
  auto parts = SelectionStatus(s, "/music/tagged.wma");
  EXPECT_EQ(parts[1], "Singer: The Examples");
  EXPECT_EQ(parts[2], "Song: Morning Song");
  MusicSummary empty;
  parts = SelectionStatus(empty, "/music/Some Song.mp3");
  EXPECT_EQ(parts[1], "Empty Tag!");
  EXPECT_EQ(parts[2], "Some Song");
}

// The one-model catalogue lets the marked file show MODEL1. FreeCatalogue at the end releases it
// before other tests run.
TEST(FolderListing, MarkedFileShowsItsModelThenItsLabel) {
  test::TempDir dir;
  ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n")),
            1);
  std::string path = dir.Path("song.mp3");
  fs::copy_file(kData + "/mp3/id3v2.mp3", path);
  RecordingMessageSink sink;
  ASSERT_TRUE(MarkFromText(path, "[00:00:50]one\r\n[00:01:00]two", "", sink));
  MusicSummary s;
  ASSERT_EQ(ReadMusicSummary(path, s), SummaryRead::kRead);
  MusicListRow row = MusicFileRow("song.mp3", fs::file_size(path));
  ApplySummary(row, s, false);
  EXPECT_EQ(row.columns[1], "MODEL1");
  // With true, column 1 shows the line count instead of the model.
  ApplySummary(row, s, true);
  EXPECT_EQ(row.columns[1], "3 LINES");
  EXPECT_EQ(row.columns[3], "00:01");  // kept from the listing
  EXPECT_EQ(row.columns[4], "64 Kbps, 00:01");
  MusicListRow unmarked = MusicFileRow("b.mp3", 1);
  ApplySummary(unmarked, MusicSummary{}, false);
  // The folder row is left out of both counts. Of the two music files, only the marked one counts
  // as marked.
  auto counts = CountTexts({row, unmarked, FolderRow("d")});
  EXPECT_EQ(counts[0], "2 Music files");
  EXPECT_EQ(counts[1], "1 Marked files");
  FreeCatalogue();
}

}  // namespace
}  // namespace zef
