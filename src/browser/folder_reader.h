// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "browser/music_list_row.h"

namespace zef {

// True for a music file's name: the three characters after the last "."
// are "mp3", "wma" or "ogg" without regard to case.
bool IsMusicFileName(const std::string& name);

// A hidden entry: its name begins with ".".
bool IsHiddenName(const std::string& name);

// What reading a folder gave.
struct FolderContents {
  std::vector<MusicListRow> rows;  // folders and music files, unsorted, summaries not read
  int error = 0;                   // errno of a folder that could not be read (completely); 0 when fine
};

// Reads the entries of `folder` for the music list: every sub-folder that is
// not hidden becomes a folder row, every regular music file (links
// followed) a music file row with its size. Other files, hidden folders,
// links that lead nowhere and special files are left out. Entries that
// vanish while the folder is read are left out too.
FolderContents ReadFolderRows(const std::string& folder);

// The sub-folders of `folder` for the folder tree: not hidden, and not named
// "Recycled" (without regard to case), unsorted. `error` receives the errno
// of a folder that cannot be read.
std::vector<std::string> ReadSubfolders(const std::string& folder, int* error = nullptr);

// True when `folder` has at least one sub-folder that the tree would show.
bool HasSubfolders(const std::string& folder);

// Every entry name of `folder` (files and folders alike, hidden ones too).
std::vector<std::string> ReadEntryNames(const std::string& folder);

// The system's text for an errno value.
std::string ErrorText(int error);

}  // namespace zef
