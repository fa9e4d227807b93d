// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/file_extension.h"

namespace zef {

// Result codes of the classification tests.
inline constexpr int kClassOk = 0;
inline constexpr int kClassMissing = 2;
inline constexpr int kClassNotHandled = 3;
inline constexpr int kClassCannotRead = 11;
inline constexpr int kClassMp3Drm = 104;

// 104 when the file begins with a DRM wrapper marker ("MaDRM_{", "WizMax_{"
// or "NETSYNC_DRM"), 11 when it cannot be opened, otherwise 0. Only the
// first 16 bytes are read.
int CheckMp3Protection(const std::string& path);

}  // namespace zef
