// SPDX-License-Identifier: GPL-3.0-or-later
// The library over SQLite and over PostgreSQL: the same answers byte for
// byte, copies between them, connection strings that never show their
// password, and databases that are no lyrics library.
#include "library_backends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "service/demo_library.h"
#include "service/lyrics_answers.h"
#include "service/postgres/connection_string.h"
#include "service/query_encoding.h"

namespace zef {
namespace {

using test::Backend;
using test::LibraryPlaces;

TEST(ConnectionString, PasswordsNeverShow) {
  struct Case {
    std::string uri;
    std::string shown;
    std::vector<std::string> secrets;
  } cases[] = {
      {"postgresql://zef:s3cret@db.example:5432/lyrics",
       "postgresql://zef@db.example:5432/lyrics",
       {"s3cret"}},
      {"postgres://u:p%40ss@h/db?sslmode=require", "postgres://u@h/db?sslmode=require", {"p%40ss", "p@ss"}},
      {"postgresql:///db?user=u&password=xyz&host=/tmp",
       "postgresql:///db?user=u&password=***&host=/tmp",
       {"xyz"}},
      {"postgresql://a:b@h1:1,h2:2/db", "postgresql://a@h1:1,h2:2/db", {"b"}},
      {"postgresql://host/db", "postgresql://host/db", {}},
      // libpq's keyword form, shown as libpq reads it.
      {"host=db.example dbname=lyrics user=zef password=s3cret",
       "user=zef dbname=lyrics host=db.example",
       {"s3cret"}},
      {" dbname = 'my lyrics' password='it\\'s'", "dbname='my lyrics'", {"it's"}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(IsPostgresUri(c.uri)) << c.uri;
    EXPECT_EQ(RedactedUri(c.uri), c.shown);
    std::vector<std::string> secrets = SecretsOf(c.uri);
    std::sort(secrets.begin(), secrets.end());
    std::vector<std::string> expected = c.secrets;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(secrets, expected) << c.uri;
  }
  for (const char* file :
       {"/tmp/lyrics.sqlite", "postgresql.sqlite", "postgresql:x", "", "a=b.sqlite", "host.sqlite", "=x"})
    EXPECT_FALSE(IsPostgresUri(file)) << file;
  EXPECT_EQ(WithoutSecrets("auth failed for s3cret and s3cret", {"s3cret"}), "auth failed for *** and ***");
}

LibrarySong Song(const std::string& artist, const std::string& title, int play_time_s) {
  LibrarySong song;
  song.artist = artist;
  song.title = title;
  song.play_time_s = play_time_s;
  song.lyrics = "[00:01:00]" + title + " by " + artist + "\r\n[00:02:50]la la\r\n";
  return song;
}

// Songs whose keys sort, fold and compare in every way the rules care for:
// case, blanks, Hangul, Latin-1, quotes, LIKE's wildcards, "@#", and more
// songs with one title prefix than a candidate query takes.
std::vector<LibrarySong> TestSongs() {
  std::vector<LibrarySong> songs = {
      Song("Folk", "Arirang", 185),
      Song("Folk", "Jindo Arirang", 200),
      Song("FOLK ", "Doraji", 0),
      Song("Édith", "Ça ira", 130),
      Song("O'Brien", "It's \"quoted\"", 61),
      Song("100% Band", "under_score", 99),
      Song("At@#Sign", "Title@#Here", 42),
      Song("민요", "새타령", 240),
  };
  for (int i = 0; i < 700; ++i) {
    songs.push_back(Song("Singer " + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i % 7),
                         "Song Title " + std::to_string(i), 120 + i % 200));
  }
  return songs;
}

// A request, and how its answer starts (after the head).
struct Target {
  std::string target;
  std::string starts;
};

// The same requests to each library's answers, as the client writes them
// (UTF-8 here, the ANSI code page before the wire encoding).
std::vector<Target> TestTargets() {
  std::vector<Target> targets;
  auto add = [&targets](const std::string& page, const std::string& query, const std::string& starts) {
    targets.push_back(
        {"/" + EncodeQuery("tavrosel_unicode/sdkv2/" + page + "?" + AnsiCodePage().FromUtf8(query)), starts});
  };
  add("lyrics_sdk.asp", "name=Folk&title=Arirang&t_name=*****&t_title=*****&f_name=*****&f_title=*****",
      "1@#");
  add("lyrics_sdk.asp", "name=folk&title=Arirang (3:05)&t_name=&t_title=&f_name=&f_title=", "1@#");
  add("lyrics_sdk.asp", "name=*****&title=*****&f_name=o'brien&f_title=IT'S \"QUOTED\"", "4@#");
  add("lyrics_sdk.asp", "name=x&title=y&t_name=Singer a0&t_title=Song Title 00", "2");
  add("lyrics_sdk.asp", "name=x&title=y&t_name=folk&t_title=arirangs", "2");
  add("lyrics_sdk.asp", "name=x&title=y&f_name=민요&f_title=새타령 live", "3");
  add("lyrics_sdk.asp", "name=Robert Burns&title=Auld Lang Syne", "1@#");
  add("lyrics_sdk.asp", "name=nobody&title=nothing", "0");
  add("find_sdk_lyrics.asp", "name=Singer a0&title=Song Title 1", "10@#Singer ");  // of 700 songs, one prefix
  add("find_sdk_lyrics.asp", "name=&title=Song Title 5", "10@#Singer ");
  add("find_sdk_lyrics.asp", "name=folk&title=", "");
  add("find_sdk_lyrics.asp", "name=folk&title=arirang live", "2@#folk@#ARIRANG (3:10)@#");
  add("find_sdk_lyrics.asp", "name=zzz&title=qqq", "0@#");
  add("find_sdk_lyrics.asp", "name=At@#Sign&title=Title", "1@#At@ #Sign@#");
  add("find_sdk_search.asp", "name=&title=ari", "2@#folk@#ARIRANG@#Folk@#Jindo Arirang@#");
  add("find_sdk_search.asp", "name=&title=ji", "2@#");
  add("find_sdk_search.asp", "name=singer&title=title 1", "100@#");
  add("find_sdk_search.asp", "name=100%&title=", "1@#100% Band@#under_score@#");
  add("find_sdk_search.asp", "name=&title=_", "1@#100% Band@#under_score@#");
  add("find_sdk_search.asp", "name=o'b&title=\"q", "1@#O'Brien@#");
  add("find_sdk_search.asp", "name=&title=아리랑", "2@#민요@#아리랑@#민요@#진도 아리랑@#");
  add("find_sdk_search.asp", "name=&title=e", "100@#");
  add("find_sdk_search.asp", "name= &title= ", "0@#");
  add("find_sdk_search.asp", "name=@#&title=", "1@#At@ #Sign@#");
  add("notify.asp", "id=ZEFMANAGER01", "ZEF lyrics service");
  add("config.asp", "id=ZEFMANAGER01", "1");
  return targets;
}

std::vector<ServiceReply> Ask(LyricsLibrary& library, const std::vector<Target>& targets) {
  LyricsAnswers answers(library, ServiceSettings());
  std::vector<ServiceReply> replies;
  for (const Target& t : targets) replies.push_back(answers.Get(t.target));
  return replies;
}

void ExpectAlike(const std::vector<ServiceReply>& a, const std::vector<ServiceReply>& b,
                 const std::vector<Target>& targets, const std::string& what) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].status, b[i].status) << what << ": " << targets[i].target;
    EXPECT_EQ(a[i].body, b[i].body) << what << ": " << targets[i].target;
  }
}

void ExpectSameUploads(LyricsLibrary& a, LyricsLibrary& b) {
  std::vector<LyricsUpload> x = a.Uploads();
  std::vector<LyricsUpload> y = b.Uploads();
  ASSERT_EQ(x.size(), y.size());
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i].id, y[i].id);
    EXPECT_EQ(x[i].received, y[i].received);
    EXPECT_EQ(x[i].remote, y[i].remote);
    EXPECT_EQ(x[i].contents, y[i].contents);
  }
}

TEST(SqliteAndPostgres, AnswerAlikeByteForByteAndCopyBothWays) {
  LibraryPlaces files(Backend::kSqlite);
  LibraryPlaces databases(Backend::kPostgres);
  std::string error;
  auto sqlite = OpenLibraryAt(files.New(), &error);
  ASSERT_TRUE(sqlite) << error;
  auto postgres = OpenLibraryAt(databases.New(), &error);
  ASSERT_TRUE(postgres) << error;
  const std::vector<LibrarySong> songs = TestSongs();
  for (LyricsLibrary* library : {sqlite.get(), postgres.get()}) {
    ASSERT_TRUE(library->PutSongs({songs.begin(), songs.begin() + 4}));
    for (auto it = songs.begin() + 4; it != songs.end(); ++it)
      ASSERT_EQ(library->PutSong(*it), LyricsLibrary::PutResult::Added) << it->title;
    ASSERT_EQ(library->PutSong(Song("folk", "ARIRANG", 190)), LyricsLibrary::PutResult::Updated);
    LyricsAnswers answers(*library, ServiceSettings());
    EXPECT_EQ(
        answers.Post("/tavrosel_unicode/sdkv2/marking.asp", "singer=a&title=b&contents=%EC%95%84", "10.0.0.1")
            .status,
        200);
  }
  const std::vector<Target> targets = TestTargets();
  const std::vector<ServiceReply> replies = Ask(*sqlite, targets);
  ExpectAlike(replies, Ask(*postgres, targets), targets, "SQLite and PostgreSQL");
  // And the answers are the ones that matter: lyrics, candidates, lists.
  const std::string head(LyricsAnswers::kAnswerHead);
  for (size_t i = 0; i < targets.size(); ++i) {
    EXPECT_EQ(replies[i].status, 200) << targets[i].target;
    EXPECT_EQ(replies[i].body.substr(head.size(), targets[i].starts.size()), targets[i].starts)
        << targets[i].target << "\n"
        << replies[i].body.substr(0, 300);
  }

  // Copies answer as their originals did, both ways.
  auto into_postgres = OpenLibraryAt(databases.New(), &error, false);
  ASSERT_TRUE(into_postgres) << error;
  ASSERT_TRUE(sqlite->CopyTo(*into_postgres, nullptr, &error)) << error;
  ExpectAlike(replies, Ask(*into_postgres, targets), targets, "SQLite copied to PostgreSQL");
  ExpectSameUploads(*sqlite, *into_postgres);
  auto into_sqlite = OpenLibraryAt(files.New(), &error, false);
  ASSERT_TRUE(into_sqlite) << error;
  std::vector<int64_t> progress;
  ASSERT_TRUE(into_postgres->CopyTo(
      *into_sqlite, [&](int64_t done, int64_t) { progress.push_back(done); }, &error))
      << error;
  ExpectAlike(replies, Ask(*into_sqlite, targets), targets, "copied back to SQLite");
  ExpectSameUploads(*sqlite, *into_sqlite);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), sqlite->SongCount());
  // A song added to each copy gets the same id, so the same payload.
  for (LyricsLibrary* copy : {into_postgres.get(), into_sqlite.get()})
    ASSERT_EQ(copy->PutSong(Song("New", "Song", 1)), LyricsLibrary::PutResult::Added);
  const std::vector<Target> added = {{"/tavrosel_unicode/sdkv2/lyrics_sdk.asp?name=New&title=Song", "1@#"}};
  ExpectAlike(Ask(*into_postgres, added), Ask(*into_sqlite, added), added, "a song added to the copies");

  // A copy goes only into an empty library, and leaves a full one alone.
  EXPECT_FALSE(sqlite->CopyTo(*into_postgres, nullptr, &error));
  EXPECT_NE(error.find("not empty"), std::string::npos) << error;
  EXPECT_EQ(into_postgres->SongCount(), sqlite->SongCount() + 1);
}

TEST(PostgresLibrary, RefusesWhatIsNoLyricsLibraryAndNeverShowsThePassword) {
  LibraryPlaces databases(Backend::kPostgres);
  std::string error;
  test::PostgresServer* server = test::PostgresServer::Shared(&error);
  ASSERT_NE(server, nullptr) << error;
  const std::string password = server->Password();

  const std::string library = databases.New();
  {
    auto made = OpenLibraryAt(library, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->Name().find(password), std::string::npos) << made->Name();
    EXPECT_EQ(made->Name().rfind("postgresql://zef@" + server->Address() + "/zef_test_", 0), 0u)
        << made->Name();
  }
  const std::string newer = databases.New();
  ASSERT_TRUE(OpenLibraryAt(newer, &error)) << error;
  databases.Exec(newer, "UPDATE meta SET value = '99' WHERE key = 'schema'");
  const std::string other = databases.New();
  databases.Exec(other, "CREATE TABLE songs(x INTEGER)");
  const std::string wrong_password = "wrong" + password;
  struct Case {
    std::string where;
    bool create;
    std::string said;
  } cases[] = {
      {other, true, "not a lyrics library"},
      {newer, true, "newer than this program's"},
      {databases.New(), false, "holds no lyrics library"},
      {server->Uri("no_such_database"), true, "no_such_database"},
      {"postgresql://zef:" + wrong_password + "@" + server->Address() + "/postgres", true, "password"},
      {"postgresql://zef:" + password + "@127.0.0.1:1/x", true, "port 1 failed"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(OpenLibraryAt(c.where, &error, true, c.create)) << c.where;
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    EXPECT_EQ(error.find(password), std::string::npos) << error;
  }
  // Opened again, a library is as it was.
  auto again = OpenLibraryAt(library, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->SongCount(), static_cast<int64_t>(DemoLrcFiles().size()));
}

TEST(PostgresLibrary, SearchesByPartOfANameThroughTrigramIndexes) {
  LibraryPlaces databases(Backend::kPostgres);
  const std::string where = databases.New();
  std::string error;
  ASSERT_TRUE(OpenLibraryAt(where, &error)) << error;
  auto link = PostgresLink::Connect(where, {}, PostgresLink::kConnectTimeout, &error);
  ASSERT_TRUE(link) << error;
  ASSERT_TRUE(link->Exec("SET enable_seqscan = off"));
  for (const char* column : {"artist_key", "title_key"}) {
    PgResult plan = link->Exec(std::string("EXPLAIN SELECT id FROM songs WHERE ") + column + " LIKE '%ari%'");
    ASSERT_TRUE(plan) << link->LastError();
    std::string text;
    for (int i = 0; i < PQntuples(plan.get()); ++i) text += PQgetvalue(plan.get(), i, 0) + std::string("\n");
    EXPECT_NE(text.find(std::string("songs_") + (column[0] == 'a' ? "artist" : "title") + "_trigrams"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace zef
