// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/rename_rules.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "browser/browser_texts.h"
#include "browser/text_format.h"

namespace zef {

NameCheck CheckNewName(std::string_view old_name, std::string_view new_name) {
  if (new_name.empty()) return NameCheck::kEmpty;
  // An unchanged name that holds an invalid character is still refused, because this test comes
  // before the comparison with the old name.
  if (new_name.find_first_of(kInvalidNameCharacters) != std::string_view::npos) return NameCheck::kInvalid;
  // "." and ".." name the folder itself and its parent, and a NUL byte would cut the name short in
  // the C calls that take it.
  if (new_name == "." || new_name == ".." || new_name.find('\0') != std::string_view::npos) {
    return NameCheck::kInvalid;
  }
  if (new_name == old_name) return NameCheck::kUnchanged;
  return NameCheck::kRename;
}

std::string InvalidNameMessage(bool folder) {
  std::string text(folder ? browser_text::kInvalidFolderName : browser_text::kInvalidFileName);
  text += "\r\n\r\n\t";
  for (size_t i = 0; i < kInvalidNameCharacters.size(); ++i) {
    if (i) text += ' ';
    text += kInvalidNameCharacters[i];
  }
  return text;
}

std::string EmptyNameMessage(bool folder) {
  return std::string(folder ? browser_text::kEmptyFolderName : browser_text::kEmptyFileName);
}

std::string RenameFailedMessage(std::string_view old_name) {
  return FormatMessage(browser_text::kRenameFailed, {old_name});
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE makes the existence test and the rename one step, so an entry that appears at
  // `to` in the meantime is not overwritten.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int error = errno;
  // EINVAL or ENOSYS means the flag is not supported here; any other error is final.
  if (error != EINVAL && error != ENOSYS) return error;
  // A file system without the no-replace rename: look first, then rename.
  struct stat st;
  // lstat also counts a dangling link at `to` as an existing entry.
  if (::lstat(to.c_str(), &st) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RenameEntry(const std::string& folder, const std::string& old_name, const std::string& new_name) {
  std::string from = folder + old_name;
  std::string to = folder + new_name;
  int error = RenameNoReplace(from, to);
  if (error != EEXIST) return error;
  // On a volume that ignores case, "song.mp3" -> "Song.mp3" finds the file
  // itself in the way: go through a free temporary name.
  struct stat a, b;
  // The conflict is the entry itself only when both names lead to the same device and inode;
  // anything else is a real, different entry with the new name.
  if (::lstat(from.c_str(), &a) != 0 || ::lstat(to.c_str(), &b) != 0) return EEXIST;
  if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) return EEXIST;
  std::string temp;
  // At most 100 temporary names are tried, such as ".zef-rename-<pid>-0" through "-99"; the
  // process id keeps them apart from other running copies.
  for (int i = 0; i < 100; ++i) {
    temp = folder + ".zef-rename-" + std::to_string(::getpid()) + "-" + std::to_string(i);
    error = RenameNoReplace(from, temp);
    if (error != EEXIST) break;
  }
  // When all 100 names are taken, error is still EEXIST and is returned.
  if (error != 0) return error;
  error = RenameNoReplace(temp, to);
  // When the second step fails, the entry goes back to its old name instead of staying under the
  // temporary one, and the error of the second step is returned.
  if (error != 0) ::rename(temp.c_str(), from.c_str());  // put it back
  return error;
}

}  // namespace zef
