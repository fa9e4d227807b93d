// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// Result codes on the marking road (the transport, protocol, classification
// and writer codes pass through it unchanged) and the message the user sees
// for each.
enum MarkingResult : int {
  kMarked = 0,
  kFileMissing = 2,
  kUnplayableFile = 3,
  kVbrNotSupported = 9,
  kMp3Protected = 104,
  kLyricsWithoutLines = -5,
  kBlockNotVerified = -6,  // a write left not exactly the new block in the file
  kFileBusy = -7,          // another writer kept the file locked
  kLyricsFileUnreadable = -8,  // the lyrics file to mark from cannot be read
};

// "File not Existing!", "Unplayable File!", ... and "UnKnown Error!" for
// every code without a text of its own.
const char* MarkingMessage(int code);

}  // namespace zef
