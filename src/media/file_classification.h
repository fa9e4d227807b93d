// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/file_extension.h"

namespace zef {

// Result codes of the classification tests.
inline constexpr int kClassOk = 0;
inline constexpr int kClassMissing = 2;
inline constexpr int kClassNotHandled = 3;
inline constexpr int kClassCannotRead = 11;
inline constexpr int kClassMp3Drm = 104;

// -1 when the path's extension does not begin with "mp3", "wma", "ogg" or
// "asf" (without regard to case) or the path has no "."; 0 when the file
// cannot be opened for reading; 1 otherwise.
int CheckMarkable(const std::string& path);

// How the file's lyrics block fits the catalogue: 100 (the block's model is
// known and has the block's version), 7 (another version), 6 (no model), 5
// (no block), 4 (a type other than mp3, wma and ogg), 3 (an MP3 file without
// an ID3v2 tag), 2 (an MP3 file that cannot be opened), 1 (no "." in the
// path).
int CheckBlockVersion(const std::string& path);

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

// 104 when the file begins with a DRM wrapper marker ("MaDRM_{", "WizMax_{"
// or "NETSYNC_DRM"), 11 when it cannot be opened, otherwise 0. Only the
// first 16 bytes are read.
int CheckMp3Protection(const std::string& path);

}  // namespace zef
