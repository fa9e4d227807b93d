// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/result_text.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

// The message of the result, and what happened after it where the message
// does not say it.
TEST(MarkingResultText, SaysWhatHappenedAfterTheMessage) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "Lyric Marking is Complete."},
      {7, "No Result!"},
      {9, "Not Available File!"},
      {2, "File not Existing! (the file is missing, cannot be read, or is not a regular file)"},
      {-1,
       "UnKnown Error! (the service's answer holds no lyrics: their marker is missing or they are cut "
       "short)"},
      {-5, "UnKnown Error! (the lyrics text has no line)"},
      {-7, "UnKnown Error! (another program is changing the file; try again when it has finished)"},
      {11, "UnKnown Error! (the file cannot be opened or read, or its copy cannot be created)"},
      {18, "UnKnown Error! (the file's ID3v2 tag cannot be read whole)"},
      {23,
       "UnKnown Error! (no new file can be made in the file's folder (is it writable?); the file is "
       "unchanged)"},
      {24,
       "UnKnown Error! (writing the new file in the file's folder failed (is the disk full?); the file is "
       "unchanged)"},
      {103, "UnKnown Error! (the WMA file is protected by DRM)"},
      {99, "UnKnown Error! (code 99)"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkingResultText(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace zef
