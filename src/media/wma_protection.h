// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "media/file_classification.h"

namespace zef {

// Opens the WMA file's header, reads "Is_Protected" and closes it again:
// 103 when the header holds a content encryption object, 0 when not, 2 when
// the attribute is absent, 11 when the file or its header cannot be opened
// or read, 7 when memory runs out.
ClassResult CheckWmaProtection(const std::string& path);

}  // namespace zef
