// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "media/file_classification.h"

namespace zef {

// Result codes of the WMA protection test, beside those of
// media/file_classification.h (0, 2 and 11 mean the same there).
inline constexpr int kClassOutOfMemory = 7;  // memory ran out reading the header
inline constexpr int kClassWmaDrm = 103;     // the WMA file is protected by DRM

// Opens the WMA file's header, reads "Is_Protected" and closes it again:
// 103 when the header holds a content encryption object, 0 when not, 2 when
// the attribute is absent, 11 when the file or its header cannot be opened
// or read, 7 when memory runs out.
int CheckWmaProtection(const std::string& path);

}  // namespace zef
