// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_exception.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/message_sink.h"

namespace zef {
namespace {

// Codes 0 to 7 map in order to fixed texts, and Text() puts the path and ": " in front. CodeText
// returns an empty string for a code outside that range, such as 8 or -1.
TEST(CMPAExceptionTest, EachCodeHasItsText) {
  const char* texts[] = {"Can't open the file.",
                         "Can't set file position.",
                         "Can't read from file.",
                         "Reached end of buffer.",
                         "No VBR Header found.",
                         "Incomplete VBR Header.",
                         "No subsequent frame found within tolerance range.",
                         "No frame found."};
  for (int code = 0; code < 8; ++code) {
    CMPAException e(static_cast<CMPAException::Code>(code), "/music/a.mp3");
    EXPECT_EQ(e.Text(), std::string("/music/a.mp3: ") + texts[code]);
  }
  EXPECT_STREQ(CMPAException::CodeText(8), "");
  EXPECT_STREQ(CMPAException::CodeText(-1), "");
}

// When a call name is given, it appears quoted on its own line. When the fourth argument is true,
// the strerror text of the errno present at construction is appended, so clearing errno afterwards
// does not change it. what() returns the same text.
TEST(CMPAExceptionTest, TextCarriesTheCallAndTheSystemError) {
  errno = ENOENT;
  CMPAException with_error(CMPAException::kCantOpen, "a.mp3", "open", true);
  errno = 0;  // the text keeps the error of the failure, not a later one
  EXPECT_EQ(with_error.Text(), "a.mp3: 'open'\nCan't open the file.\n" + std::string(std::strerror(ENOENT)));
  EXPECT_STREQ(with_error.what(), with_error.Text().c_str());
  CMPAException call_only(CMPAException::kCantRead, "a.mp3", "pread");
  EXPECT_EQ(call_only.Text(), "a.mp3: 'pread'\nCan't read from file.");
}

// ShowError sends exactly one message, of kind Error, whose text is Text().
TEST(CMPAExceptionTest, ShowErrorSendsTheTextAsAnError) {
  RecordingMessageSink sink;
  CMPAException(CMPAException::kIncompleteVbrHeader, "b.mp3").ShowError(sink);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, "b.mp3: Incomplete VBR Header.");
  EXPECT_EQ(sink.messages[0].kind, MessageKind::Error);
  EXPECT_STREQ(CMPAException::kTitle, "MPAFile Error");
}

}  // namespace
}  // namespace zef
