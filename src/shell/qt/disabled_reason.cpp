// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/disabled_reason.h"

#include "platform/qt/skin.h"

namespace zef {

// Each missing feature name is translated, then joined with " and ". For example, names A and B
// give "...it needs A and B."; no missing features give an empty string.
QString DisabledReasonText(const CommandAvailability& availability, int command) {
  QString joined;
  for (const char* name : availability.MissingFeatureNames(command)) {
    if (!joined.isEmpty()) joined += Tr(" and ");
    joined += Tr(name);
  }
  return joined.isEmpty() ? QString() : Tr("Not available in this version yet: it needs %1.").arg(joined);
}

}  // namespace zef
