// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

// The characters no file or folder name may hold: \ / : ? " < > |
inline constexpr std::string_view kInvalidNameCharacters = "\\/:?\"<>|";

// What an edited name asks for.
enum class NameCheck {
  kRename,     // a new, valid name
  kUnchanged,  // the old name: nothing to do
  kEmpty,      // nothing typed: say so and edit again
  kInvalid,    // holds an invalid character (or is "." or ".."): refused
};

NameCheck CheckNewName(std::string_view old_name, std::string_view new_name);

// The refusal of an invalid name: the file or folder message, two line
// breaks, a tab, and the invalid characters separated by blanks.
std::string InvalidNameMessage(bool folder);
// The request for a name when none was typed.
std::string EmptyNameMessage(bool folder);
// The message of a rename that failed, naming the old name.
std::string RenameFailedMessage(std::string_view old_name);

// Renames the entry `old_name` of `folder` (ending with "/") to `new_name`.
// An existing entry of the new name is never replaced (a rename that only
// changes the case of letters on a volume that ignores case still works).
// Returns 0 or the errno of the failure.
int RenameEntry(const std::string& folder, const std::string& old_name, const std::string& new_name);

// Renames `from` to `to` unless `to` exists; 0 or an errno (EEXIST when it
// exists).
int RenameNoReplace(const std::string& from, const std::string& to);

}  // namespace zef
