// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zef {

// The lines the Input Lyrics dialog hands to the editor on Ok: `text` is cut
// at every line break, "\r\n" or a "\n" alone; after the last break the rest
// is the last line. The break characters belong to no line, empty lines
// stay, and one empty entry ends the list: "a\r\nb" gives "a", "b", "";
// "a\r\n" gives "a", "", "".
//
// Text with mixed breaks is cut at each of them in turn, so no line ever
// holds a line feed ("a\nb\r\nc" gives "a", "b", "c", ""). A carriage return
// not followed by a line feed is no break and stays in its line.
std::vector<std::string> SplitTypedLyrics(std::string_view text);

}  // namespace zef
