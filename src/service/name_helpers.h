// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zef {

// Helpers that turn a music file's tags and file name into the artist and
// title values of a lyrics query. All work on narrow text in the ANSI code
// page (CP949 unless chosen otherwise) and never split a double-byte
// character: searches for ASCII characters and words walk the text
// character by character. Each result fits a 512-byte field (at most 511
// bytes); longer input is cut at a character boundary.

inline constexpr size_t kNameFieldBytes = 512;

// Drops leading and trailing blanks (0x20 only).
std::string TrimBlanks(std::string_view text);

// The text without any blank, at most 511 bytes.
std::string RemoveBlanks(std::string_view text);

// A text shorter than 30 bytes is kept; a longer one is cut after byte 30,
// or after byte 29 when a double-byte character starts at byte 29.
std::string CutTo30(std::string_view text);

// "*****" for an empty value; otherwise every "&" becomes the three
// characters "%26". The result is cut (before a character or a whole "%26")
// to fit 511 bytes.
std::string EscapeValue(std::string_view value);

// Artist tag to query value: trimmed; cut after "<digit>집" (a numbered
// album word); a trailing number dropped: two digits (three when the text
// is longer than 6 bytes and ends in three digits), a "digit.digit" ending,
// or one digit.
std::string CleanArtist(std::string_view artist);

// Title tag to query value: the first square-bracketed part removed when it
// holds only digits, blanks, "-", "." or "_" (and is not the whole title);
// an unpaired "[" or "]" removed; trimmed; a leading track number ("1",
// "1.", "12", "12.") dropped.
std::string CleanTitle(std::string_view title);

// Bracket clean-up of a file name: one character of the first "[[", "]]",
// "((" and "))" each; the first square-bracketed part when it starts with a
// genre word or holds only digits and blanks; the first round-bracketed
// part always (when not the whole name); unpaired brackets.
std::string StripBrackets(std::string_view name);

// A music file's path to a bare name for the file-name values: the name
// after the last folder separator ("/" or "\"), without the copy prefix
// "사본 -", brackets (StripBrackets) and extension; symbol characters made
// blanks; trimmed; a leading track number with its separator dropped. Empty
// without a separator or without a ".".
std::string CleanFileName(std::string_view path);

// The artist and title read from a music file's name (both empty when the
// name does not split into two).
struct FileNameValues {
  std::string artist;
  std::string title;
};
FileNameValues NamesFromFileName(std::string_view path);

}  // namespace zef
