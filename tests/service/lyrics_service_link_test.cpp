// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_service_link.h"

#include <gtest/gtest.h>

#include "service/http_session.h"
#include "service/lyrics_client.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

// "built-in" starts the service in this process on a loopback port. The shared Transport() then
// names the same server.
TEST(LyricsServiceLinkTest, TheBuiltInHostStartsTheServiceInThisProcess) {
  test::TempDir dir;
  std::string error;
  {
    LyricsServiceLink link;
    ServiceSettings settings;
    settings.notice = "hello";
    ASSERT_TRUE(link.Connect("built-in", error, settings, dir.Path("lyrics.sqlite"))) << error;
    EXPECT_TRUE(link.BuiltIn());
    EXPECT_EQ(link.ServerName().rfind("127.0.0.1:", 0), 0u);
    EXPECT_EQ(Transport().ServerName(), link.ServerName());
    std::string notice;
    EXPECT_EQ(LyricsClient(Transport()).FetchNotice(notice), kHttpOk);
    EXPECT_EQ(notice, "hello");
  }
  // Gone with the link: nobody answers on that port any more.
  std::string notice;
  // After the link is destroyed, the same Transport() call fails.
  EXPECT_NE(LyricsClient(Transport()).FetchNotice(notice), kHttpOk);
}

// An outside name is only recorded, without any contact.
TEST(LyricsServiceLinkTest, AnOutsideHostIsOnlyNamed) {
  LyricsServiceLink link;
  std::string error;
  ASSERT_TRUE(link.Connect("lyrics.example:8390", error));
  EXPECT_FALSE(link.BuiltIn());
  EXPECT_EQ(Transport().ServerName(), "lyrics.example:8390");
}

TEST(LyricsServiceLinkTest, ALibraryThatCannotBeOpenedIsReported) {
  LyricsServiceLink link;
  std::string error;
  // The library cannot be made there, so Connect fails, sets an error and leaves the link not
  // built-in.
  EXPECT_FALSE(link.Connect("", error, {}, "/proc/no-such-folder/lyrics.sqlite"));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(link.BuiltIn());
}

}  // namespace
}  // namespace zef
