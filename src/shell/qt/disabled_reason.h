// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "shell/command_availability.h"

namespace zef {

// CommandAvailability::DisabledReason in the language of the string table;
// empty for a command that can run.
QString DisabledReasonText(const CommandAvailability& availability, int command);

}  // namespace zef
