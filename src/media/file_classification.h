// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// Result codes of the classification tests.
enum ClassResult : int {
  kClassOk = 0,
  kClassMissing = 2,
  kClassNotHandled = 3,
  kClassOutOfMemory = 7,  // WMA: memory ran out reading the header
  kClassCannotRead = 11,
  kClassWmaDrm = 103,  // the WMA file is protected by DRM
  kClassMp3Drm = 104,
};

// What CheckMarkable finds.
enum Markable : int {
  kNotMusicName = -1,     // the name is not one of a music file
  kCannotOpenToRead = 0,  // no regular file, or it cannot be opened for reading
  kMarkable = 1,
};

// kNotMusicName when the path's extension does not begin with "mp3",
// "wma", "ogg" or "asf" (without regard to case) or the path has no ".";
// kCannotOpenToRead when the file cannot be opened for reading; kMarkable
// otherwise.
Markable CheckMarkable(const std::string& path);

// 104 when the file begins with a DRM wrapper marker ("MaDRM_{", "WizMax_{"
// or "NETSYNC_DRM"), 11 when it cannot be opened, otherwise 0. Only the
// first 16 bytes are read.
ClassResult CheckMp3Protection(const std::string& path);

}  // namespace zef
