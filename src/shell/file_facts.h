// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "shell/command_rules.h"

namespace zef {

// The facts the main window's commands check of one music file, read from
// the file itself: whether it is a music file the program handles, VBR,
// under a DRM wrapper or Windows Media DRM, a WMA file whose header cannot
// be read, and its marking state and model. Messages of the readers are
// not shown.
FileFacts ReadFileFacts(const std::string& path);

// The current player model as the commands compare with it.
ModelFacts CurrentModelFacts();

}  // namespace zef
