// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// Result codes on the marking road (the transport, protocol, classification
// and writer codes pass through it unchanged) and the message the user sees
// for each.
inline constexpr int kMarked = 0;
inline constexpr int kFileMissing = 2;
inline constexpr int kUnplayableFile = 3;
inline constexpr int kVbrNotSupported = 9;
inline constexpr int kMp3Protected = 104;
inline constexpr int kLyricsWithoutLines = -5;
inline constexpr int kBlockNotVerified = -6;  // a write left not exactly the new block in the file
inline constexpr int kFileBusy = -7;          // another writer kept the file locked

// "File not Existing!", "Unplayable File!", ... and "UnKnown Error!" for
// every code without a text of its own.
const char* MarkingMessage(int code);

}  // namespace zef
