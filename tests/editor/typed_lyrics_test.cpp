// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/typed_lyrics.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

using Lines = std::vector<std::string>;

TEST(TypedLyrics, OneEntryPerLinePlusAnEmptyOne) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\r\nb", {"a", "b", ""}},
      {"a\nb", {"a", "b", ""}},
      {"", {"", ""}},
      {"a\r\n", {"a", "", ""}},
      {"a\r\n\r\nb", {"a", "", "b", ""}},        // empty lines stay
      {"a\nb\r\nc\n", {"a", "b", "c", "", ""}},  // mixed breaks: no line keeps a line feed
      {"a\rb", {"a\rb", ""}},                    // a carriage return alone is no break
      {"\xB0\xA1\r\n\xB3\xAA", {"\xB0\xA1", "\xB3\xAA", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTypedLyrics(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace zef
