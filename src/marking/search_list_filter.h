// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef {

// The checks the main window's lyrics search makes of the music list's
// selection before the search dialog opens, with the messages it shows.

// One row of the music list as the lyrics search of several files sees it.
struct ListedFile {
  std::string path;
  std::string time_text;     // the time column ("VBR, 03:12", "DRM", ...)
  std::string marking_text;  // the "Marking" column; empty for a folder
};

// The files the lyrics search of several files can take, and what it must
// tell the user about the others (empty when every file can be taken).
struct SearchListFilter {
  std::vector<ListedFile> accepted;
  int vbr = 0;
  int protected_files = 0;
  int broken = 0;
  std::string message;
};
SearchListFilter FilterSearchList(const std::vector<ListedFile>& files, bool vbr_supported,
                                  bool wm_drm_supported);

// For the lyrics search of one file: the message that stops it, or an empty
// text when the file may go on.
std::string CheckSingleFileForSearch(const ListedFile* file, bool vbr_supported, bool wm_drm_supported);

}  // namespace zef
