// SPDX-License-Identifier: GPL-3.0-or-later
// Services that share one PostgreSQL library, and one that sees its
// database go away and come back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "library_backends.h"
#include "raw_client.h"
#include "running_service.h"
#include "service/demo_library.h"
#include "service/lyrics_client.h"
#include "service/lyrics_payload.h"
#include "support/lyrics_daemon.h"

namespace zef {
namespace {

using Clock = std::chrono::steady_clock;
using test::Backend;
using test::LibraryPlaces;
using test::LyricsDaemon;

// The upload path, with its leading slash, so it serves both as the path given to
// LyricsAnswers::Post and as the target in a raw request line.
const std::string kMarking = "/tavrosel_unicode/sdkv2/marking.asp";

// The lyrics are one timed line built from the title, so a fetch can be compared with a known
// string: Song("Ann", "Tale") gives "[00:01:00]Tale\r\n".
LibrarySong Song(const std::string& artist, const std::string& title) {
  LibrarySong song;
  song.artist = artist;
  song.title = title;
  song.lyrics = "[00:01:00]" + title + "\r\n";
  return song;
}

// Binary mode keeps the NUL separators of /proc/<pid>/cmdline. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The lyrics of a song through a service's protocol; empty when not found.
std::string FetchThrough(HttpSession& session, const std::string& artist, const std::string& title) {
  std::string answer;
  std::string lyrics;
  // Any nonzero code from FetchLyricsFor is reported as empty, the same as "not found". The first
  // three bytes of the answer are skipped before unwrapping, and any result other than kUnwrapOk
  // is also empty.
  if (LyricsClient(session).FetchLyricsFor(artist, title, answer) != 0) return {};
  return UnwrapLyrics(answer.substr(3), lyrics, 65535) == kUnwrapOk ? lyrics : std::string();
}

// Two services in this process, each with a library (and connections) of
// its own over one database: nothing but the database is shared.
TEST(PostgresServices, TwoServicesServeOneLibrary) {
  ServiceSettings settings;
  settings.uploads_per_window = 1000;
  settings.max_upload_store_bytes = 20 * 1000;
  test::RunningService a(settings, false, Backend::kPostgres);
  std::string error;
  // A second library over the database of service a, with connections of its own. Service b is
  // built on it, so the two services share nothing else.
  auto library_b = OpenLibraryAt(a.where, &error, false);
  ASSERT_TRUE(library_b) << error;
  LyricsService b(*library_b, settings);
  // Port 0 lets the system choose a free port, and Start returns the port it got.
  const int port_b = b.Start("127.0.0.1", 0);
  ASSERT_GT(port_b, 0);
  HttpSession session_b({"127.0.0.1:" + std::to_string(port_b), "", ""});
  session_b.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));

  // A song put through one is found through the other at once.
  ASSERT_EQ(a.library->PutSong(Song("Ann", "Tale")), LyricsLibrary::PutResult::Added);
  EXPECT_EQ(FetchThrough(session_b, "Ann", "Tale"), "[00:01:00]Tale\r\n");
  ASSERT_EQ(library_b->PutSong(Song("Bob", "Story")), LyricsLibrary::PutResult::Added);
  EXPECT_EQ(FetchThrough(a.session, "bob", "story"), "[00:01:00]Story\r\n");

  // Writers through both at the same time: every song and upload stored
  // once, with ids of their own.
  std::atomic<int> stored{0};
  // Each writer makes 20 songs and 20 posts and counts every success. Two writers must reach 80,
  // and the song count must be 42: the 2 songs above plus 40.
  auto write = [&](LyricsLibrary& library, LyricsAnswers& answers, const std::string& who) {
    for (int i = 0; i < 20; ++i) {
      if (library.PutSong(Song(who, "Song " + std::to_string(i))) == LyricsLibrary::PutResult::Added)
        ++stored;
      if (answers.Post(kMarking, "singer=" + who + "&contents=la%20la", "10.0.0.1").status == 200) ++stored;
    }
  };
  // std::ref is needed because std::thread copies its arguments. A copy would not bind to the
  // lambda's reference parameters.
  std::thread through_a(write, std::ref(*a.library), std::ref(a.service->Answers()), "A");
  std::thread through_b(write, std::ref(*library_b), std::ref(b.Answers()), "B");
  through_a.join();
  through_b.join();
  EXPECT_EQ(stored.load(), 80);
  EXPECT_EQ(a.library->SongCount(), 42);
  std::vector<LyricsUpload> uploads = library_b->Uploads();
  ASSERT_EQ(uploads.size(), 40u);
  // 40 distinct ids, the largest being 40, show that the concurrent inserts neither collided nor
  // skipped ids.
  std::set<int64_t> ids;
  for (const LyricsUpload& u : uploads) ids.insert(u.id);
  EXPECT_EQ(ids.size(), 40u);
  EXPECT_EQ(*ids.rbegin(), 40);

  // The bound of the uploads is the library's, not a service's.
  const std::string form = "singer=x&contents=" + std::string(1000, 'a');
  // Each form carries 1000 bytes of contents against a 20000-byte store that already holds the 40
  // short uploads. Only between 11 and 19 of them fit. Alternating between the services checks
  // that the bound is counted across both; every refusal must be 507.
  int taken = 0;
  for (int i = 0; i < 40; ++i) {
    LyricsAnswers& answers = i % 2 == 0 ? a.service->Answers() : b.Answers();
    const int status = answers.Post(kMarking, form, "10.0.0.2").status;
    if (status == 200) {
      ++taken;
    } else {
      EXPECT_EQ(status, 507);
    }
  }
  EXPECT_LE(a.library->UploadBytes(), settings.max_upload_store_bytes);
  EXPECT_GT(taken, 10);
  EXPECT_LT(taken, 20);
  // The client session is closed before service b is stopped.
  session_b.Close();
  b.Stop();
}

// Two zef-lyricsd processes and an import through a third.
TEST(ZefLyricsdPostgres, TwoProcessesServeOneLibrary) {
  LibraryPlaces databases(Backend::kPostgres);
  const std::string db = databases.New();
  LyricsDaemon a(db);
  ASSERT_GT(a.Port(), 0) << a.FirstLine();
  LyricsDaemon b(db);
  ASSERT_GT(b.Port(), 0) << b.FirstLine();
  HttpSession to_a({"127.0.0.1:" + std::to_string(a.Port()), "", ""});
  HttpSession to_b({"127.0.0.1:" + std::to_string(b.Port()), "", ""});
  // Seeded once, though both started on a new database.
  EXPECT_NE(FetchThrough(to_b, "Robert Burns", "Auld Lang Syne"), "");
  std::string error;
  auto library = OpenLibraryAt(db, &error, false);
  ASSERT_TRUE(library) << error;
  EXPECT_EQ(library->SongCount(), static_cast<int64_t>(DemoLrcFiles().size()));

  databases.dir.Write("Carol - Carols Song.lrc", "[00:03.00]sung once\n");
  // Set before std::system so that the import child inherits the variable, and removed afterwards.
  setenv("ZEF_LYRICSD_DB", db.c_str(), 1);
  const int imported = std::system((std::string(ZEF_BIN_DIR) + "/zef-lyricsd import '" +
                                    databases.dir.Path("Carol - Carols Song.lrc") + "' >/dev/null 2>&1")
                                       .c_str());
  unsetenv("ZEF_LYRICSD_DB");
  ASSERT_EQ(imported, 0);
  // The file's "[00:03.00]" and LF come back as "[00:03:00]" and CRLF through both daemons.
  EXPECT_EQ(FetchThrough(to_a, "Carol", "Carols Song"), "[00:03:00]sung once\r\n");
  EXPECT_EQ(FetchThrough(to_b, "Carol", "Carols Song"), "[00:03:00]sung once\r\n");

  // Uploads through each land in the one library.
  std::string answer;
  // For each daemon: a GET through its HttpSession, then a raw POST with an exact Content-Length
  // to the port of that same daemon. Together they must leave two uploads.
  for (HttpSession* session : {&to_a, &to_b}) {
    ASSERT_EQ(session->Get("tavrosel_unicode/sdkv2/config.asp?id=X", answer, 128), kHttpOk);
    test::RawClient client(session == &to_a ? a.Port() : b.Port());
    const std::string form = "singer=s&title=t&contents=la";
    ASSERT_TRUE(client.Send("POST " + kMarking + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                            std::to_string(form.size()) + "\r\n\r\n" + form));
    EXPECT_EQ(test::StatusLineOf(client.ReadAnswer()), "HTTP/1.1 200 OK");
  }
  EXPECT_EQ(library->UploadCount(), 2);
  to_a.Close();
  to_b.Close();
  // Stop returns the daemon's exit status.
  EXPECT_EQ(a.Stop(), 0);
  EXPECT_EQ(b.Stop(), 0);
}

// Waits until `ready` holds, at most `limit`; whether it did.
template <typename F>
bool WaitFor(F ready, std::chrono::seconds limit) {
  // Polls every 20 ms. The condition is checked before the deadline, so a condition that holds at
  // the last moment still counts.
  const auto end = Clock::now() + limit;
  while (!ready()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A client that keeps asking for a song while the database is stopped and
// started: while it is away every answer says the service cannot answer
// now (never "nothing found", never a wait), and once it is back the
// service answers again by itself. The password, given on the command
// line, shows nowhere.
TEST(ZefLyricsdPostgres, SaysSoWhileItsDatabaseIsAwayAndAnswersWhenItIsBack) {
  std::string error;
  // A server that this test stops and resumes, unlike the Shared one used below.
  auto server = test::PostgresServer::Start(&error);
  ASSERT_TRUE(server) << error;
  const std::string db = server->NewDatabase(&error);
  ASSERT_FALSE(db.empty()) << error;
  const std::string password = server->Password();
  test::TempDir dir;
  const std::string log = dir.Path("stderr");
  // The database URI, password included, goes on the command line. /proc must still show --db but
  // not the password.
  LyricsDaemon daemon("", "--db '" + db + "'", "127.0.0.1:0", log);
  ASSERT_GT(daemon.Port(), 0) << daemon.FirstLine() << ReadFile(log);
  const std::string cmdline = ReadFile("/proc/" + std::to_string(daemon.Pid()) + "/cmdline");
  EXPECT_NE(cmdline.find("--db"), std::string::npos);
  EXPECT_EQ(cmdline.find(password), std::string::npos) << cmdline;

  // Counters the client thread writes and the main thread reads, all guarded by `lock`. `done` is
  // atomic because the loop reads it without the lock.
  std::mutex lock;
  int found = 0;
  int unavailable = 0;
  std::vector<std::string> other;
  Clock::duration slowest{};
  std::atomic<bool> done{false};
  std::thread client([&] {
    HttpSession session({"127.0.0.1:" + std::to_string(daemon.Port()), "", ""});
    // The 20 s read timeout is far above the 3 s that `slowest` is held to. A slow answer
    // therefore shows in `slowest` instead of as a failure.
    session.SetTimeouts(std::chrono::seconds(2), std::chrono::seconds(20));
    while (!done) {
      std::string answer;
      const auto start = Clock::now();
      const int rc = LyricsClient(session).FetchLyricsFor("Robert Burns", "Auld Lang Syne", answer);
      const auto took = Clock::now() - start;
      std::lock_guard<std::mutex> guard(lock);
      slowest = std::max(slowest, took);
      if (rc == 0) {
        ++found;
      } else if (rc == kHttpSendError && session.LastFailure().find("HTTP status 503") != std::string::npos) {
        ++unavailable;
      } else {
        other.push_back(std::to_string(rc) + ": " + session.LastFailure() + answer);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  // Reads a counter under the lock. It takes the counter by reference, so one lambda serves both
  // counters.
  auto count = [&](int& n) {
    std::lock_guard<std::mutex> guard(lock);
    return n;
  };
  EXPECT_TRUE(WaitFor([&] { return count(found) >= 5; }, std::chrono::seconds(10)));
  ASSERT_TRUE(server->Stop());
  EXPECT_TRUE(WaitFor([&] { return count(unavailable) >= 10; }, std::chrono::seconds(10)));
  ASSERT_TRUE(server->Resume());
  // Taken after the resume, so the 10 further answers must come after the database is back.
  const int found_before = count(found);
  EXPECT_TRUE(WaitFor([&] { return count(found) >= found_before + 10; }, std::chrono::seconds(15)));
  done = true;
  client.join();
  // gtest streams the message only on failure, when `other` is not empty, so front() is then
  // valid.
  EXPECT_TRUE(other.empty()) << other.front();
  EXPECT_LT(slowest, std::chrono::seconds(3));
  EXPECT_EQ(daemon.Stop(), 0);

  // The daemon's stderr must report the outage and the recovery without showing the password.
  const std::string said = ReadFile(log);
  EXPECT_NE(said.find("zef-lyricsd: the library does not answer: "), std::string::npos) << said;
  EXPECT_NE(said.find("zef-lyricsd: the library answers again"), std::string::npos) << said;
  EXPECT_EQ(said.find(password), std::string::npos) << said;
  EXPECT_EQ(daemon.FirstLine().find(password), std::string::npos);
}

// Runs a shell command; its exit status, with what it wrote (stdout and
// stderr) in `said`.
int RunCommand(const std::string& command, std::string* said) {
  said->clear();
  // Appending 2>&1 folds stderr into the captured text. A failed popen gives -1, and so does a
  // command that does not exit normally.
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) said->append(buffer, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZefLyricsdPostgres, CopiesALibraryBetweenSqliteAndPostgres) {
  LibraryPlaces files(Backend::kSqlite);
  LibraryPlaces databases(Backend::kPostgres);
  const std::string original = files.New();
  std::string error;
  {
    auto library = OpenLibraryAt(original, &error);  // the demo songs
    ASSERT_TRUE(library) << error;
    ASSERT_EQ(library->PutSong(Song("Ann", "Tale")), LyricsLibrary::PutResult::Added);
    ASSERT_EQ(library->AddUpload({0, "", "10.0.0.1", "f", "s", "t", "X", "01:00", "la"}, 1000),
              LyricsLibrary::UploadResult::kStored);
  }
  const std::string db = databases.New();
  const std::string back = files.New();
  const std::string copy = std::string(ZEF_BIN_DIR) + "/zef-lyricsd copy";
  std::string password;
  ASSERT_EQ(IsPostgresUri(db), true);
  // The password is the last secret SecretsOf finds in the database URI. The checks below require
  // it not to be empty.
  for (const std::string& secret : SecretsOf(db)) password = secret;
  ASSERT_FALSE(password.empty());

  std::string said;
  ASSERT_EQ(RunCommand(copy + " --from '" + original + "' --to '" + db + "'", &said), 0) << said;
  EXPECT_NE(said.find("uploads copied from"), std::string::npos) << said;
  // A copy there and back, from SQLite to PostgreSQL and then into a new SQLite file. Both targets
  // must end up with the demo songs plus "Ann" / "Tale", and with the one upload.
  ASSERT_EQ(RunCommand(copy + " --from '" + db + "' --to '" + back + "'", &said), 0) << said;
  EXPECT_EQ(said.find(password), std::string::npos) << said;
  for (const std::string& where : {db, back}) {
    auto library = OpenLibraryAt(where, &error, false, false);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->SongCount(), static_cast<int64_t>(DemoLrcFiles().size()) + 1);
    EXPECT_EQ(library->UploadCount(), 1);
    std::optional<LibrarySong> song;
    ASSERT_EQ(library->FindExact("ann", "tale", &song), LibraryStatus::kOk);
    ASSERT_TRUE(song);
    EXPECT_EQ(song->lyrics, "[00:01:00]Tale\r\n");
  }

  // Refused: a target that holds songs (left as it was), a source that
  // does not exist (not made), a password that is wrong (not shown).
  struct Case {
    // Each refused copy must exit with 1, name its reason and keep the password out of its output.
    std::string from, to, said;
  } cases[] = {
      {original, db, "not empty"},
      {files.dir.Path("missing.sqlite"), files.New(), "missing.sqlite"},
      {databases.New(), back, "holds no lyrics library"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunCommand(copy + " --from '" + c.from + "' --to '" + c.to + "'", &said), 1)
        << c.from << " " << c.to;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find(password), std::string::npos) << said;
  }
  // A missing source is not created by the refused copy.
  EXPECT_FALSE(std::filesystem::exists(files.dir.Path("missing.sqlite")));
  auto kept = OpenLibraryAt(db, &error, false, false);
  ASSERT_TRUE(kept) << error;
  // The refused copy into db left its songs as they were.
  EXPECT_EQ(kept->SongCount(), static_cast<int64_t>(DemoLrcFiles().size()) + 1);
}

TEST(ZefLyricsdPostgres, OpensLibrariesNamedInAFileOrByKeywordsAndRefusesAWrongPassword) {
  LibraryPlaces databases(Backend::kPostgres);
  const std::string db = databases.New();
  std::string error;
  test::PostgresServer* server = test::PostgresServer::Shared(&error);
  ASSERT_NE(server, nullptr) << error;
  // A file holding the URI and a newline, passed with --db-file.
  const std::string named = databases.dir.Write("library", db + "\n");
  LyricsDaemon daemon("", "--db-file '" + named + "'");
  ASSERT_GT(daemon.Port(), 0) << daemon.FirstLine();
  // The first line shows the URI with the user but without the password.
  EXPECT_NE(daemon.FirstLine().find(" songs from postgresql://zef@" + server->Address() + "/zef_test_"),
            std::string::npos)
      << daemon.FirstLine();
  EXPECT_EQ(daemon.Stop(), 0);

  // The same library in libpq's keyword form, its password hidden too.
  const std::string port = server->Address().substr(server->Address().find(':') + 1);
  const std::string keywords = "host=127.0.0.1 port=" + port + " user=zef password=" + server->Password() +
                               " dbname=" + db.substr(db.rfind('/') + 1);
  LyricsDaemon by_keywords("", "--db '" + keywords + "'");
  ASSERT_GT(by_keywords.Port(), 0) << by_keywords.FirstLine();
  // The keyword form is echoed without its password.
  EXPECT_NE(by_keywords.FirstLine().find(" songs from user=zef dbname=zef_test_"), std::string::npos)
      << by_keywords.FirstLine();
  EXPECT_EQ(by_keywords.FirstLine().find(server->Password()), std::string::npos);
  EXPECT_EQ(by_keywords.Stop(), 0);

  const std::string log = databases.dir.Path("stderr");
  const std::string wrong = "postgresql://zef:Wr0ngPass@" + server->Address() + "/postgres";
  // With a wrong password the daemon must exit with 1. Its stderr must carry the server's
  // authentication error, but not the wrong password.
  const int status = std::system((std::string(ZEF_BIN_DIR) + "/zef-lyricsd --listen 127.0.0.1:0 --db '" +
                                  wrong + "' >/dev/null 2>'" + log + "'")
                                     .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string said = ReadFile(log);
  EXPECT_NE(said.find("password authentication failed"), std::string::npos) << said;
  EXPECT_EQ(said.find("Wr0ngPass"), std::string::npos) << said;
}

}  // namespace
}  // namespace zef
