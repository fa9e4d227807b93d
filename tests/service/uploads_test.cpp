// SPDX-License-Identifier: GPL-3.0-or-later
// What the service takes of uploaded lyrics: one form's size, a client's
// forms in a window of time, the uploads' share of the library, forms
// without lyrics, and posts whose framing is ambiguous.
#include <gtest/gtest.h>

#include <string>

#include "raw_client.h"
#include "running_service.h"

namespace zef {
namespace {

using test::Backend;
using test::RunningService;

// The uploads over each backend.
class ServiceUploads : public testing::TestWithParam<Backend> {};
ZEF_INSTANTIATE_FOR_BACKENDS(ServiceUploads);

const std::string kMarking = "/tavrosel_unicode/sdkv2/marking.asp";

std::string Form(const std::string& contents) {
  return "filename=song&singer=ann&title=tale&fac_id=ZEFMANAGER01&mptime=01:00&contents=" + contents;
}

TEST_P(ServiceUploads, RefusesFormsWithoutLyricsOrTooLarge) {
  RunningService s({}, false, GetParam());
  LyricsAnswers& answers = s.service->Answers();
  struct Case {
    std::string body;
    int status;
  } cases[] = {
      {"", 400},
      {std::string(1, '\0'), 400},
      {Form(""), 400},
      {Form("%20% 9%20"), 400},                                     // blanks and a tab
      {Form(std::string(200 * 1024, 'a')), 413},                    // the lyrics
      {Form(std::string(600 * 1024, 'a')), 413},                    // the form
      {"filename=" + std::string(3000, 'a') + "&contents=x", 400},  // another value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answers.Post(kMarking, c.body, "10.0.0.1").status, c.status) << c.body.substr(0, 80);
  }
  EXPECT_EQ(s.library->UploadCount(), 0);
  EXPECT_EQ(answers.Post(kMarking, Form(std::string(100 * 1024, 'a')), "10.0.0.1").status, 200);
  EXPECT_EQ(s.library->UploadCount(), 1);
}

TEST_P(ServiceUploads, EachClientHasItsUploadsPerWindow) {
  RunningService s({}, false, GetParam());  // 10 forms per client in 10 minutes
  LyricsAnswers& answers = s.service->Answers();
  const auto start = UploadGate::Clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_EQ(answers.Post(kMarking, Form("x"), "10.0.0.1", start).status, 200);
  ServiceReply refused = answers.Post(kMarking, Form("x"), "10.0.0.1", start + std::chrono::seconds(100));
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.retry_after_s, 500);
  // Another client is not held back; the first may send again when its
  // window is over.
  EXPECT_EQ(answers.Post(kMarking, Form("x"), "10.0.0.2", start).status, 200);
  EXPECT_EQ(answers.Post(kMarking, Form("x"), "10.0.0.1", start + std::chrono::seconds(600)).status, 200);
  EXPECT_EQ(s.library->UploadCount(), 12);
}

TEST(UploadGate, AnIpv6ClientIsKnownByItsNetwork) {
  UploadGate gate(2, std::chrono::seconds(60));
  const auto now = UploadGate::Clock::now();
  std::chrono::seconds wait{0};
  EXPECT_TRUE(gate.Admit("2001:db8:1:2::1", now, &wait));
  EXPECT_TRUE(gate.Admit("2001:db8:1:2:aaaa::9", now, &wait));
  EXPECT_FALSE(gate.Admit("2001:db8:1:2:ffff::1", now, &wait));
  EXPECT_EQ(wait, std::chrono::seconds(60));
  EXPECT_TRUE(gate.Admit("2001:db8:1:3::1", now, &wait));
  EXPECT_TRUE(gate.Admit("::ffff:10.0.0.1", now, &wait));

  // With every window taken, a new client waits for the first to end.
  UploadGate small(1, std::chrono::seconds(60), 2);
  EXPECT_TRUE(small.Admit("10.0.0.1", now, &wait));
  EXPECT_TRUE(small.Admit("10.0.0.2", now + std::chrono::seconds(10), &wait));
  EXPECT_FALSE(small.Admit("10.0.0.3", now + std::chrono::seconds(20), &wait));
  EXPECT_EQ(wait, std::chrono::seconds(40));
  EXPECT_TRUE(small.Admit("10.0.0.3", now + std::chrono::seconds(60), &wait));
}

TEST_P(ServiceUploads, UploadsTakeNoMoreThanTheirShareOfTheLibrary) {
  ServiceSettings settings;
  settings.uploads_per_window = 1000;
  settings.max_upload_store_bytes = 1000;
  RunningService s(settings, false, GetParam());
  LyricsAnswers& answers = s.service->Answers();
  const std::string form = Form(std::string(200, 'a'));
  // The bytes of its texts: the address, the five short values, the lyrics.
  const int64_t bytes = 8 + 4 + 3 + 4 + 12 + 5 + 200;
  int stored = 0;
  ServiceReply r;
  while ((r = answers.Post(kMarking, form, "10.0.0.1")).status == 200) ++stored;
  EXPECT_EQ(r.status, 507);
  EXPECT_EQ(stored, 4);
  EXPECT_LE(s.library->UploadBytes(), 1000);
  EXPECT_EQ(s.library->UploadBytes(), 4 * bytes);

  // The count follows uploads removed by hand, also in a library opened again.
  s.places.Exec(s.where, "DELETE FROM uploads WHERE id <= 2");
  EXPECT_EQ(s.library->UploadBytes(), 2 * bytes);
  EXPECT_EQ(answers.Post(kMarking, form, "10.0.0.1").status, 200);
  std::string error;
  auto again = OpenLibraryAt(s.where, &error, false);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->UploadBytes(), 3 * bytes);
}

TEST_P(ServiceUploads, PostsOnTheWire) {
  RunningService s({}, false, GetParam());
  const std::string head = "POST " + kMarking + " HTTP/1.1\r\nHost: x\r\n";
  const std::string form = Form("la la");
  struct Case {
    std::string request;
    std::string status_line;
  } cases[] = {
      {head + "Content-Length: " + std::to_string(form.size()) + "\r\nTransfer-Encoding: chunked\r\n\r\n" +
           form,
       "HTTP/1.1 400 Bad Request"},
      {head + "Content-Length: 600000\r\n\r\n", "HTTP/1.1 413 Payload Too Large"},
      {head + "Content-Length: 0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
  };
  for (const Case& c : cases) {
    test::RawClient client(s.port);
    ASSERT_TRUE(client.Send(c.request));
    EXPECT_EQ(test::StatusLineOf(client.ReadAnswer()), c.status_line) << c.request.substr(0, 120);
  }
  EXPECT_EQ(s.library->UploadCount(), 0);

  // Chunked alone is a plain way to send a form; a client past its share
  // is told when to come back.
  for (int i = 0; i < 11; ++i) {
    test::RawClient client(s.port);
    char size[16];
    std::snprintf(size, sizeof size, "%zx", form.size());
    ASSERT_TRUE(
        client.Send(head + "Transfer-Encoding: chunked\r\n\r\n" + size + "\r\n" + form + "\r\n0\r\n\r\n"));
    std::string answer = client.ReadAnswer();
    if (i < 10) {
      EXPECT_EQ(test::StatusLineOf(answer), "HTTP/1.1 200 OK");
    } else {
      EXPECT_EQ(test::StatusLineOf(answer), "HTTP/1.1 429 Too Many Requests");
      EXPECT_NE(answer.find("\r\nRetry-After: "), std::string::npos) << answer;
    }
  }
  EXPECT_EQ(s.library->UploadCount(), 10);
}

}  // namespace
}  // namespace zef
