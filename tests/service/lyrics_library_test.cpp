// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_library.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "library_backends.h"
#include "platform/code_page.h"
#include "service/demo_library.h"
#include "service/lrc_file.h"
#include "service/song_match.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// A leading BOM is skipped, and tag values are trimmed. "[length: 2:05.50]" gives 125 s with the
// fraction dropped. Each time tag becomes [mm:ss:cc]: "01.5" reads as 01:50 and ".123" is cut to
// 12. A line with two tags becomes two lines, and lines are sorted by time. Untimed lines are
// dropped and trailing blanks trimmed.
TEST(LrcFile, ReadsTagsAndEveryTimeTag) {
  std::string error;
  auto song = ParseLrc(
      "\xEF\xBB\xBF[ar: Jane Taylor ]\r\n[ti:Twinkle]\r\n[al:Rhymes]\r\n[length: 2:05.50]\r\n[by:someone]\r\n"
      "[00:10.50][01:00.00]Chorus\r\n[00:01.5]First\r\n[00:05:25]Second \r\n[00:07.123]Third\r\n"
      "not a lyric line\r\n[00:08.00]\r\n",
      "x.lrc", &error);
  ASSERT_TRUE(song) << error;
  EXPECT_EQ(song->artist, "Jane Taylor");
  EXPECT_EQ(song->title, "Twinkle");
  EXPECT_EQ(song->album, "Rhymes");
  EXPECT_EQ(song->play_time_s, 125);
  EXPECT_EQ(song->lyrics,
            "[00:01:50]First\r\n[00:05:25]Second\r\n[00:07:12]Third\r\n[00:08:00]\r\n[00:10:50]Chorus\r\n"
            "[01:00:00]Chorus\r\n");
}

TEST(LrcFile, NameFallbackOffsetAndCodePage) {
  std::string error;
  // Not UTF-8: read as CP949. No [ar:]/[ti:]: the file name gives them.
  std::string cp949 = AnsiCodePage().FromUtf8("[offset:500]\n[00:02.00]아리랑\n");
  // The file name "Artist - Title.lrc" supplies the missing tags. The 500 ms offset turns 2.00
  // into 1.50.
  auto song = ParseLrc(cp949, "민요 - 아리랑.lrc", &error);
  ASSERT_TRUE(song) << error;
  EXPECT_EQ(song->artist, "민요");
  EXPECT_EQ(song->title, "아리랑");
  EXPECT_EQ(song->lyrics, "[00:01:50]아리랑\r\n");  // shown half a second sooner
}

TEST(LrcFile, RefusesWhatIsNoSong) {
  std::string error;
  // Without an artist or title in the tags or the name, the file is refused with an error that
  // names the artist.
  EXPECT_FALSE(ParseLrc("[00:01.00]x\n", "untitled.lrc", &error));
  EXPECT_NE(error.find("artist"), std::string::npos);
  // The only timed line has 61 seconds and is refused, so no timed line remains.
  EXPECT_FALSE(ParseLrc("[ar:A]\n[ti:T]\nplain text\n[00:61.00]bad seconds\n", "x.lrc", &error));
  EXPECT_NE(error.find("timed"), std::string::npos);
  std::string huge = "[ar:A]\n[ti:T]\n";
  for (int i = 0; i < 2000; ++i) huge += "[00:01.00]" + std::string(20, 'x') + "\n";
  // Two thousand timed lines of 20 characters each are refused too.
  EXPECT_FALSE(ParseLrc(huge, "x.lrc", &error));
}

TEST(SongMatch, KeysAndScores) {
  // Keys are lowercased, non-ASCII letters included, and every blank, tab included, is dropped.
  EXPECT_EQ(MatchKey(" Kim Gun\tMo "), "kimgunmo");
  EXPECT_EQ(MatchKey("ÉDITH Ça"), "édithça");
  EXPECT_EQ(KeySimilarity("abc", "abc"), 100);
  EXPECT_EQ(KeySimilarity("ab", "cd"), 0);
  EXPECT_EQ(KeySimilarity("a", "b"), 0);
  // An empty artist on the query side scores on the title alone, and an empty title scores on the
  // artist alone.
  EXPECT_EQ(SongScore("", "title", "anyone", "title"), 100);
  EXPECT_EQ(SongScore("x", "", "x", "t"), 100);
  // Only a suffix " (m:ss)" with a one- or two-digit minute is stripped. A string that is nothing
  // but the suffix stays whole.
  EXPECT_EQ(WithoutPlayTime("Song (3:05)"), "Song");
  EXPECT_EQ(WithoutPlayTime("Song (13:05)"), "Song");
  EXPECT_EQ(WithoutPlayTime("Song (a:05)"), "Song (a:05)");
  EXPECT_EQ(WithoutPlayTime("(3:05)"), "(3:05)");
  // 185 s is 3 × 60 + 5, and 0 gives no suffix.
  EXPECT_EQ(PlayTimeSuffix(185), " (3:05)");
  EXPECT_EQ(PlayTimeSuffix(0), "");
}

using test::Backend;

// The library over each backend.
class Libraries : public testing::TestWithParam<Backend> {
 protected:
  test::LibraryPlaces places{GetParam()};
};
ZEF_INSTANTIATE_FOR_BACKENDS(Libraries);

TEST_P(Libraries, SeedsTheDemoSongsOnce) {
  // A file's folders are made.
  const std::string where =
      GetParam() == Backend::kSqlite ? places.dir.Path("sub/folder/lyrics.sqlite") : places.New();
  const auto demo = static_cast<int64_t>(DemoLrcFiles().size());
  EXPECT_GE(demo, 5);
  std::string error;
  {
    auto library = OpenLibraryAt(where, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->SongCount(), demo);
    std::optional<LibrarySong> arirang;
    ASSERT_EQ(library->FindExact("민요", "아리랑", &arirang), LibraryStatus::kOk);
    ASSERT_TRUE(arirang);
    EXPECT_GT(arirang->play_time_s, 0);
    EXPECT_EQ(arirang->lyrics.rfind("[00:00:50]", 0), 0u);
    LibrarySong extra;
    extra.artist = "A";
    extra.title = "T";
    extra.lyrics = "[00:01:00]x\r\n";
    EXPECT_EQ(library->PutSong(extra), LyricsLibrary::PutResult::Added);
    extra.lyrics = "[00:02:00]y\r\n";
    // Putting the same artist and title again updates the song rather than adding one.
    EXPECT_EQ(library->PutSong(extra), LyricsLibrary::PutResult::Updated);
    std::optional<LibrarySong> found;
    ASSERT_EQ(library->FindExact("a", "t", &found), LibraryStatus::kOk);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->lyrics, "[00:02:00]y\r\n");
    // The new song's id follows the demo songs' ids.
    EXPECT_EQ(found->id, demo + 1);
    // Texts no database keeps as they are.
    extra.lyrics = std::string("[00:01:00]a\0b\r\n", 15);
    // An embedded NUL and the invalid UTF-8 byte 0xFF are both refused.
    EXPECT_EQ(library->PutSong(extra), LyricsLibrary::PutResult::Failed);
    extra.lyrics = "[00:01:00]\xFF\r\n";
    EXPECT_EQ(library->PutSong(extra), LyricsLibrary::PutResult::Failed);
  }
  // A demo song the owner deleted stays deleted.
  places.Exec(where, "DELETE FROM songs WHERE artist = 'Jane Taylor'");
  auto again = OpenLibraryAt(where, &error);
  ASSERT_TRUE(again) << error;
  // Reopening does not seed again: demo + 1 extra − 1 deleted is still demo.
  EXPECT_EQ(again->SongCount(), demo);
  std::optional<LibrarySong> twinkle;
  // A pair that is not found is still kOk, with an empty optional.
  EXPECT_EQ(again->FindExact("Jane Taylor", "Twinkle, Twinkle, Little Star", &twinkle), LibraryStatus::kOk);
  EXPECT_FALSE(twinkle);
}

// The ASSERT leaves only this helper on failure, not the test.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(SqliteLibrary, RefusesFilesThatAreNoLyricsLibrary) {
  test::TempDir dir;
  std::string error;
  // Random bytes, a database with a foreign `songs` table, and a path under a plain file are all
  // refused, each with an error.
  EXPECT_FALSE(LyricsLibrary::Open(dir.Write("garbage.sqlite", std::string(4096, 'g')), &error));
  EXPECT_FALSE(error.empty());
  const std::string other = dir.Path("other.sqlite");
  Exec(other, "CREATE TABLE songs(x)");
  EXPECT_FALSE(LyricsLibrary::Open(other, &error));
  dir.Write("file", "x");
  EXPECT_FALSE(LyricsLibrary::Open(dir.Path("file/lyrics.sqlite"), &error));
}

TEST_P(Libraries, CandidatesAndSearch) {
  std::string error;
  // The counts below assume that the library holds only the three songs put here.
  auto library = OpenLibraryAt(places.New(), &error, false);
  ASSERT_TRUE(library) << error;
  for (const char* title : {"Arirang", "Jindo Arirang", "Doraji"}) {
    LibrarySong s;
    s.artist = "Folk";
    s.title = title;
    s.lyrics = "[00:01:00]x\r\n";
    ASSERT_EQ(library->PutSong(s), LyricsLibrary::PutResult::Added);
  }
  auto candidates = [&](std::string_view artist, std::string_view title, int min_score, size_t limit) {
    std::vector<ScoredSong> found;
    EXPECT_EQ(library->FindCandidates(artist, title, min_score, limit, &found), LibraryStatus::kOk);
    return found;
  };
  // With a minimum score of 50, both Arirang titles pass and Doraji does not. The best score comes
  // first.
  auto found = candidates("folk", "arirang live", 50, 10);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].song.title, "Arirang");
  EXPECT_GT(found[0].score, found[1].score);
  EXPECT_TRUE(candidates("", "", 0, 10).empty());
  // The limit caps the list at one song.
  EXPECT_EQ(candidates("", "Arirang", 50, 1).size(), 1u);

  auto search = [&](std::string_view artist, std::string_view title, size_t limit) {
    std::vector<LibrarySong> found;
    EXPECT_EQ(library->Search(artist, title, limit, &found), LibraryStatus::kOk);
    return found;
  };
  // The search ignores case and blanks and matches keys that contain the asked key.
  auto list = search("", "ARI RANG", 10);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].title, "Arirang");
  // All three songs are by Folk, and the limit keeps two.
  EXPECT_EQ(search("folk", "", 2).size(), 2u);
  // Parameters, not SQL text: quotes and wildcards are plain characters.
  EXPECT_TRUE(search("%' OR 1=1 --", "", 10).empty());
  EXPECT_TRUE(search("_", "", 10).empty());
  EXPECT_TRUE(search("a\"b", "x\"", 10).empty());
  // Short keys are searched without the trigram index, with the same rule.
  EXPECT_EQ(search("", "ji", 10).size(), 2u);  // Jindo Arirang, Doraji
  // "fo" is in folk, and "rang" is in both Arirang titles.
  EXPECT_EQ(search("fo", "rang", 10).size(), 2u);
}

}  // namespace
}  // namespace zef
