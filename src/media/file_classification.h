// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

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

// 104 when the file begins with a DRM wrapper marker ("MaDRM_{", "WizMax_{"
// or "NETSYNC_DRM"), 11 when it cannot be opened, otherwise 0. Only the
// first 16 bytes are read.
int CheckMp3Protection(const std::string& path);

}  // namespace zef
