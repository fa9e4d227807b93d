// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/new_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "browser/browser_texts.h"
#include "browser/folder_reader.h"
#include "browser/text_format.h"
#include "platform/ascii_text.h"

namespace zef {

std::string NextNewFolderName(const std::vector<std::string>& names) {
  static constexpr std::string_view kBase = "New Folder";
  static constexpr long long kLargest = 1000000000LL;  // far beyond any real folder, far from overflow
  bool matched = false;
  long long number = 0;
  long long largest = 0;
  for (const std::string& name : names) {
    // The prefix is compared without regard to case, so "new folder" and "NEW FOLDERS" match as
    // well.
    if (name.size() < kBase.size() || !EqualNoCase(std::string_view(name).substr(0, kBase.size()), kBase))
      continue;
    matched = true;
    // "New Folder" is 10 characters, so index 10 must be '('; the length test requires at least
    // two more characters after it, as in "New Folder(3)".
    if (name.size() > 12 && name[10] == '(') {
      size_t close = name.find(')', 12);
      // The digits run from index 11 up to the first ')' after that, or to the end of the name
      // when there is none.
      std::string_view digits =
          std::string_view(name).substr(11, close == std::string::npos ? std::string::npos : close - 11);
      // As a decimal conversion reads it, capped well below overflow.
      number = 0;
      for (char c : digits) {
        // Reading stops at the first non-digit: "New Folder(12a)" counts as 12.
        if (c < '0' || c > '9') break;
        number = std::min(number * 10 + (c - '0'), kLargest);
      }
    }
    if (number > largest) largest = number;
  }
  if (!matched) return std::string(kBase);
  // Example: the names "New Folder" and "new folder(4)" give "New Folder(5)".
  return std::string(kBase) + "(" + std::to_string(largest + 1) + ")";
}

NewFolderResult CreateNewFolder(const std::string& parent, VolumeClass volume) {
  NewFolderResult result;
  int error = 0;
  // Each try reads the folder again, so a name that appears between choosing and mkdir is skipped
  // on the next try; after five taken names the loop gives up.
  for (int attempt = 0; attempt < 5; ++attempt) {
    result.name = NextNewFolderName(ReadEntryNames(parent));
    result.path = parent + result.name + "/";
    if (::mkdir((parent + result.name).c_str(), 0777) == 0) {
      result.created = true;
      return result;
    }
    error = errno;
    // Any failure other than an existing name ends the tries at once.
    if (error != EEXIST) break;
  }
  std::string text = FormatMessage(browser_text::kCreateFailed, {parent + result.name});
  std::string_view hint;
  switch (volume) {
    case VolumeClass::kRemovable:
      hint = browser_text::kCreateFailedRemovable;
      break;
    case VolumeClass::kNetwork:
      hint = browser_text::kCreateFailedNetwork;
      break;
    case VolumeClass::kOptical:
      hint = browser_text::kCreateFailedOptical;
      break;
    default:
      break;
  }
  text += "\r\n";
  // For removable, network and optical volumes the hint replaces the system's error text; other
  // volumes show the error text of the last mkdir.
  text += hint.empty() ? ErrorText(error) + "." : std::string(hint);
  result.message = text;
  return result;
}

}  // namespace zef
