// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "zef/file_info.h"

namespace zef {

// The texts of the lyrics search dialog.
namespace search_text {
inline constexpr const char* kTitle = "Halvorn ZEF Search";
inline constexpr const char* kInsertWords = "Insert searching words";
inline constexpr const char* kCannotFind = "Cannot find the lyrics.\r\nPlease try another search keyword.";
inline constexpr const char* kOnMarking = "On Marking the Lyric.";
}  // namespace search_text

// What the dialog shows of a file's information record, in UTF-8: "VBR,
// mm:ss" or "<kbit/s> Kbps, mm:ss", the artist, and the title (the file's
// name when the record has none). A special (negative) play time shows as
// 00:00.
struct TagDisplay {
  std::string info;
  std::string artist;
  std::string title;
};
TagDisplay TagDisplayFor(const FileInfo& info, const std::string& path);

// The status box's text for a result code: the path, a blank line, and the
// code's message with what happened (MarkingResultText). Lines end with
// "\r\n".
std::string SearchStatusText(const std::string& path, int code);

}  // namespace zef
