// SPDX-License-Identifier: GPL-3.0-or-later
// The protocol against the real service in this process.
#include "service/lyrics_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/code_page.h"
#include "running_service.h"
#include "scripted_server.h"
#include "service/lyrics_payload.h"
#include "service/url_request.h"

namespace zef {
namespace {

using test::RunningService;

// Turns a UTF-8 literal into the ANSI code page bytes the client sends and returns, so
// expectations can be written in UTF-8 and still compared byte for byte.
std::string Cp(const char* utf8) { return AnsiCodePage().FromUtf8(utf8); }

// Times are in the [mm:ss:cc] form with CRLF line ends. The text is plain ASCII, so it is compared
// without Cp.
const char* const kKimLyrics = "[00:01:00]First line\r\n[00:05:00]Second line\r\n";
const char* const kArirang = "[00:00:50]아리랑 아리랑 아라리요\r\n[00:06:00]아리랑 고개로 넘어간다\r\n";
const char* const kJindo = "[00:01:00]아리 아리랑 스리 스리랑\r\n";

// The marking engine's side of the seam, recorded. MarkWithChosen fetches
// the chosen lyrics the way the engine does.
class RecordingSteps : public MarkingSteps {
 public:
  // Holds a reference to the client, so the client must outlive these steps. The fixture declares
  // `client` before `steps` for this reason.
  explicit RecordingSteps(LyricsClient& client) : client_(client) {}
  // Records what the query found and then unwraps the payload into `lyrics` with a capacity of
  // 65535. The unwrap code becomes this step's result.
  int FetchAndWrite(const std::string& path, std::string_view payload, FoundBy found_by,
                    const QueryValues& values) override {
    calls.push_back("write " + path);
    this->found_by = found_by;
    this->values = values;
    return UnwrapLyrics(payload, lyrics, 65535);
  }
  // The artist and title are converted back to UTF-8 so the tests can write them plainly. The
  // title arrives with its play-time suffix, e.g. "진도 아리랑 (3:20)", and is passed on to
  // FetchLyricsFor as is.
  int MarkWithChosen(const std::string& artist, const std::string& title, const std::string& path) override {
    calls.push_back("chosen " + AnsiCodePage().ToUtf8(artist) + " / " + AnsiCodePage().ToUtf8(title) + " " +
                    path);
    std::string answer;
    int rc = client_.FetchLyricsFor(artist, title, answer);
    // A failed fetch passes its code through unchanged.
    if (rc != 0) return rc;
    // The answer begins with the three-character result "1@#", which is cut off before unwrapping.
    return UnwrapLyrics(std::string_view(answer).substr(3), lyrics, 65535);
  }

  // Public so the tests can read it directly. It is cleared by hand between queries in one test.
  std::vector<std::string> calls;
  FoundBy found_by = FoundBy::TagValues;
  QueryValues values;
  std::string lyrics;

 private:
  LyricsClient& client_;
};

class LyricsClientTest : public ::testing::Test {
 protected:
  // Play times are in seconds: 215 is 3:35, 180 is 3:00 and 200 is 3:20. They reappear as the
  // suffixes the candidate tests expect.
  void SetUp() override {
    s.Add("Kim Gun Mo", "Wrong Meeting", 215, kKimLyrics);
    s.Add("민요", "아리랑", 180, kArirang);
    s.Add("민요", "진도 아리랑", 200, kJindo);
  }
  // The play time is in hundredths of a second: 20000 cs is 200 s, which is 3:20.
  int Query(const std::string& path, const std::string& artist, const std::string& title,
            int32_t play_time_cs = 0) {
    FileTags tags{Cp(artist.c_str()), Cp(title.c_str()), play_time_cs};
    return client.QueryLyricsForFile(path, tags, steps, answer);
  }

  // Member order matters: `client` is built on `s.session`, and `steps` is built on `client`.
  RunningService s;
  LyricsClient client{s.session};
  RecordingSteps steps{client};
  std::string answer;
};

TEST_F(LyricsClientTest, TagValuesFindLyrics) {
  // The trailing digit of the artist tag goes; case and blanks do not count.
  ASSERT_EQ(Query("/music/track.mp3", "kim gun mo 2", "WRONG MEETING"), 0);
  ASSERT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(steps.found_by, FoundBy::TagValues);
  EXPECT_EQ(steps.lyrics, kKimLyrics);
  // '1' marks lyrics found by the tag values, and '4' marks lyrics found by the file-name values.
  EXPECT_EQ(answer[0], '1');

  steps.calls.clear();
  // A leading "[01]" track number on the title is dropped too, since the exact song is still
  // found.
  ASSERT_EQ(Query("/music/track.mp3", "민요", "[01] 아리랑"), 0);
  EXPECT_EQ(steps.lyrics, Cp(kArirang));  // unscrambled into CP949
}

TEST_F(LyricsClientTest, FileNameValuesFindLyrics) {
  // With empty tags, the file name is split at " - " and the extension is dropped. Blanks are
  // removed, so "Kim Gun Mo" is sent as "KimGunMo".
  ASSERT_EQ(Query("/music/Kim Gun Mo - Wrong Meeting.mp3", "", ""), 0);
  EXPECT_EQ(steps.found_by, FoundBy::FileNameValues);
  EXPECT_EQ(steps.values.f_name, "KimGunMo");
  EXPECT_EQ(steps.values.f_title, "WrongMeeting");
  EXPECT_EQ(answer[0], '4');
  EXPECT_EQ(steps.lyrics, kKimLyrics);
}

TEST_F(LyricsClientTest, CandidatesOfTheBlankFreeValuesAreChosenByPlayTime) {
  // No song is called "아리랑 (Live)": both Arirang songs are candidates;
  // the file's 3:20 picks the one of 3:20 over the better score.
  ASSERT_EQ(Query("/music/track.mp3", "민요", "아리랑 (Live)", 20000), 0);
  ASSERT_EQ(steps.calls.size(), 1u);
  // 20000 cs is 200 s, equal to Jindo's 200 s, so it wins. Its title carries the " (3:20)" suffix.
  EXPECT_EQ(steps.calls[0], "chosen 민요 / 진도 아리랑 (3:20) /music/track.mp3");
  EXPECT_EQ(steps.lyrics, Cp(kJindo));

  steps.calls.clear();
  // With no play time there is nothing to compare, so the better-scoring "아리랑" of 180 s is chosen.
  ASSERT_EQ(Query("/music/track.mp3", "민요", "아리랑 (Live)", 0), 0);
  EXPECT_EQ(steps.calls[0], "chosen 민요 / 아리랑 (3:00) /music/track.mp3");
}

TEST_F(LyricsClientTest, CandidatesOfTheFileNameValues) {
  // "Meting" has no exact match, so the file-name values give candidates. The closest one is
  // chosen and the path is passed on unchanged.
  ASSERT_EQ(Query("/music/Kim Gun Mo - Wrong Meting.mp3", "", ""), 0);
  ASSERT_EQ(steps.calls.size(), 1u);
  EXPECT_EQ(steps.calls[0], "chosen Kim Gun Mo / Wrong Meeting (3:35) /music/Kim Gun Mo - Wrong Meting.mp3");
  EXPECT_EQ(steps.lyrics, kKimLyrics);
}

TEST_F(LyricsClientTest, NothingFoundOrNothingToAsk) {
  // A query that reaches the service but matches nothing never calls the steps.
  EXPECT_EQ(Query("/music/track.mp3", "Nobody", "Nothing"), kNoResult);
  EXPECT_TRUE(steps.calls.empty());
  // No tag and a name that does not split: no request at all.
  const uint64_t before = s.service->RequestsAnswered();
  EXPECT_EQ(Query("/music/track.mp3", "", ""), kNoResult);
  EXPECT_EQ(Query("/music/track.mp3", "Artist only", ""), kNoResult);
  // An unchanged count shows that neither query sent a request.
  EXPECT_EQ(s.service->RequestsAnswered(), before);
}

// The scripted reply "0" after the head ends the query as kNoResult. The test only inspects the
// request line.
TEST(LyricsClient, SendsFiveAsterisksForEmptyValues) {
  test::ScriptedServer server(test::HttpReply("<h>\r\n0"));
  HttpSession session({server.HostPort(), "", ""});
  LyricsClient client(session);
  RecordingSteps steps(client);
  std::string answer;
  FileTags tags{"", "", 0};
  EXPECT_EQ(client.QueryLyricsForFile("/m/Artist - Title.mp3", tags, steps, answer), kNoResult);
  ASSERT_TRUE(server.WaitForRequests(1));
  // The first request's line, up to its CRLF.
  const std::string line = server.Requests()[0].substr(0, server.Requests()[0].find("\r\n"));
  const std::string none = "%2a%2a%2a%2a%2a";
  // Each empty value is sent as five '*' characters, percent-encoded. The file-name values are
  // percent-encoded byte by byte, letters included ('A' is %41).
  EXPECT_EQ(line, "GET /tavrosel_unicode/sdkv2/lyrics_sdk.asp?name=" + none + "&title=" + none +
                      "&t_name=" + none + "&t_title=" + none +
                      "&f_name=%41%72%74%69%73%74&f_title=%54%69%74%6c%65 HTTP/1.1");
}

// Each reply is read past its "<h>\r\n" head. An unprintable byte is shown as '?', and an answer
// longer than 24 characters is cut there with "...". A reply without the head counts as empty. An
// HTTP 500 gives kHttpSendError.
TEST(LyricsClient, AFailedQuerySaysWhatHappened) {
  struct Case {
    std::string reply;
    int code;
    std::string detail;
  } cases[] = {
      {test::HttpReply("<h>\r\n9@#\x01x"), kInvalidAnswer,
       "the service's answer \"9@#?x\" is none the protocol knows"},
      {test::HttpReply("<h>\r\n"), kInvalidAnswer, "the service's answer is empty"},
      {test::HttpReply("no head"), kInvalidAnswer, "the service's answer is empty"},
      {test::HttpReply("<h>\r\n" + std::string(40, 'x')), kInvalidAnswer,
       "the service's answer \"" + std::string(24, 'x') + "...\" is none the protocol knows"},
      {test::HttpReply("<h>oops", 500), kHttpSendError, "the service answered with HTTP status 500"},
  };
  // Each case gets its own server, session and client, so one case's failure detail cannot carry
  // over into the next.
  for (const Case& c : cases) {
    test::ScriptedServer server(c.reply);
    HttpSession session({server.HostPort(), "", ""});
    LyricsClient client(session);
    RecordingSteps steps(client);
    std::string answer;
    FileTags tags{"A", "T", 0};
    EXPECT_EQ(client.QueryLyricsForFile("/m/x.mp3", tags, steps, answer), c.code) << c.reply;
    EXPECT_EQ(client.FailureDetail(c.code), c.detail) << c.reply;
    // Another code, say a writer's that happens later, gets nothing.
    EXPECT_EQ(client.FailureDetail(kNoResult), "");
    // The next query starts afresh.
    EXPECT_EQ(client.SearchLyrics("", "", answer), kParameterError);
    EXPECT_EQ(client.FailureDetail(c.code), "");
  }
}

TEST_F(LyricsClientTest, FetchLyricsFor) {
  // An empty artist or an empty title is a parameter error.
  EXPECT_EQ(client.FetchLyricsFor("", "x", answer), kParameterError);
  EXPECT_EQ(client.FetchLyricsFor("x", "", answer), kParameterError);
  // A pair the library lacks gives kChosenNotFound. Matching ignores case, as the next call shows.
  EXPECT_EQ(client.FetchLyricsFor("Kim", "Nothing", answer), kChosenNotFound);
  ASSERT_EQ(client.FetchLyricsFor("KIM GUN MO", "wrong meeting", answer), 0);
  std::string lyrics;
  ASSERT_EQ(UnwrapLyrics(std::string_view(answer).substr(3), lyrics, 65535), kUnwrapOk);
  EXPECT_EQ(lyrics, kKimLyrics);
  // An answer larger than the capacity is cut, and the cut payload is
  // refused or short, never read past.
  // 39 bytes: "1@#", 19 characters of marker and header, 17 of pairs.
  ASSERT_EQ(client.FetchLyricsFor("Kim Gun Mo", "Wrong Meeting", answer, 40), 0);
  // The answer keeps one byte less than the capacity: a capacity of 40 gives 39 bytes.
  EXPECT_EQ(answer.size(), 39u);
  // The 17 pair characters are an odd count, so the payload is malformed.
  EXPECT_EQ(UnwrapLyrics(std::string_view(answer).substr(3), lyrics, 65535), kUnwrapMalformed);
  // A capacity of 41 keeps 40 bytes, which is 18 pair characters or 9 lyric bytes: "[00:01:00".
  ASSERT_EQ(client.FetchLyricsFor("Kim Gun Mo", "Wrong Meeting", answer, 41), 0);
  EXPECT_EQ(UnwrapLyrics(std::string_view(answer).substr(3), lyrics, 65535), kUnwrapOk);
  EXPECT_EQ(lyrics, std::string(kKimLyrics).substr(0, 9));
}

TEST_F(LyricsClientTest, ValuesWithAnAmpersandArriveWhole) {
  s.Add("Simon & Garfunkel", "A & B", 0, "[00:01:00]x\r\n");
  // The '&' must be escaped in the query, or it would split "simon & garfunkel" into two
  // parameters.
  EXPECT_EQ(client.FetchLyricsFor("simon & garfunkel", "A & B", answer), 0);
  ASSERT_EQ(client.SearchLyrics("", "a & b", answer), 0);
  // A search answer is the count, followed by each artist and title, with "@#" after every field.
  EXPECT_EQ(answer, "1@#Simon & Garfunkel@#A & B@#");
}

TEST_F(LyricsClientTest, SearchLyrics) {
  // Values made only of blanks count as empty.
  EXPECT_EQ(client.SearchLyrics("   ", " ", answer), kParameterError);
  // Leading blanks do not stop the match. Both titles containing 아리랑 come back, and they carry no
  // play-time suffix.
  ASSERT_EQ(client.SearchLyrics("", Cp("  아리랑"), answer), 0);
  EXPECT_EQ(AnsiCodePage().ToUtf8(answer), "2@#민요@#아리랑@#민요@#진도 아리랑@#");
  ASSERT_EQ(client.SearchLyrics("nobody", "", answer), 0);
  // No match is still a successful call, with the count 0.
  EXPECT_EQ(answer, "0@#");
}

TEST_F(LyricsClientTest, NoticeConfigurationAndUploadUrl) {
  std::string notice;
  EXPECT_EQ(client.FetchNotice(notice), 0);
  EXPECT_EQ(notice, "ZEF lyrics service");
  bool enabled = false;
  EXPECT_EQ(client.QueryUploadEnabled(enabled), 0);
  EXPECT_TRUE(enabled);
  std::string url;
  // A result of 1 means there is a URL. With uploads closed, the result is 0 and the URL is empty.
  EXPECT_EQ(client.UploadUrl(url), 1);
  EXPECT_EQ(url, "http://" + s.HostPort() + "/tavrosel_unicode/sdkv2/marking.asp");

  // The form posted to that URL is stored, its values decoded.
  const std::string form =
      Cp("filename=01 아리랑&singer=민요&title=아리랑&fac_id=ZEFMANAGER01&mptime=03:00&contents=") +
      Cp("[00:00:50]아리랑 %26 = ?");
  ASSERT_EQ(PostForm(url, form), 1);
  // Polls for up to 300 × 10 ms, about 3 s, until the service has stored the upload.
  for (int i = 0; i < 300 && s.library->UploadCount() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::vector<LyricsUpload> uploads = s.library->Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].filename, "01 아리랑");
  EXPECT_EQ(uploads[0].singer, "민요");
  EXPECT_EQ(uploads[0].fac_id, "ZEFMANAGER01");
  EXPECT_EQ(uploads[0].mptime, "03:00");
  EXPECT_EQ(uploads[0].contents, "[00:00:50]아리랑 & = ?");
  // The sender's address is stored with the upload, here the loopback.
  EXPECT_EQ(uploads[0].remote, "127.0.0.1");
}

// Closed uploads are reported by the configuration query and by UploadUrl. A form posted straight
// to the page is refused with 403 and not stored.
TEST(LyricsClient, ClosedUploadsGiveNoUrlAndRefuseForms) {
  ServiceSettings settings;
  settings.upload_enabled = false;
  RunningService s(settings);
  LyricsClient client(s.session);
  bool enabled = true;
  EXPECT_EQ(client.QueryUploadEnabled(enabled), 0);
  EXPECT_FALSE(enabled);
  std::string url;
  EXPECT_EQ(client.UploadUrl(url), 0);
  EXPECT_EQ(url, "");
  EXPECT_EQ(s.service->Answers().Post("/tavrosel_unicode/sdkv2/marking.asp", "a=%41", "x").status, 403);
  EXPECT_EQ(s.library->UploadCount(), 0);
}

// A trailing slash on the name is not doubled. An empty name gives no URL, and so does a name that
// would make the URL too long: 240 bytes plus the 35-byte path is 275, past 260.
TEST(LyricsClient, UploadUrlForEachKindOfServerName) {
  struct Case {
    std::string name;
    std::string url;
  } cases[] = {
      {"lyrics.example", "lyrics.example/tavrosel_unicode/sdkv2/marking.asp"},
      {"127.0.0.1:8390", "http://127.0.0.1:8390/tavrosel_unicode/sdkv2/marking.asp"},
      {"http://www.example.com/", "http://www.example.com/tavrosel_unicode/sdkv2/marking.asp"},
      {"http://www.example.com", "http://www.example.com/tavrosel_unicode/sdkv2/marking.asp"},
      {"", ""},
      {std::string(240, 'h'), ""},  // past 260 bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LyricsClient::FormUploadUrl(c.name), c.url) << c.name;
    // Every URL formed parses back to the service's page.
    if (!c.url.empty()) {
      // ParseUrl's result is dereferenced directly, so each URL formed must parse.
      EXPECT_EQ(ParseUrl(c.url)->path, "/tavrosel_unicode/sdkv2/marking.asp");
    }
  }
}

}  // namespace
}  // namespace zef
