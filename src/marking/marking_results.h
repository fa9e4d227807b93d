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

// "File not Existing!", "Unplayable File!", ... and "UnKnown Error!" for
// every code without a text of its own.
const char* MarkingMessage(int code);
// The message followed by what happened, in parentheses, when that is
// known: "UnKnown Error! (no answer from http://host:8390/ within 30 s)".
std::string MarkingMessage(int code, std::string_view detail);

}  // namespace zef
