// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wma_protection.h"

#include "media/wma_editor.h"

namespace zef {

static_assert(WmaEditor::kOpenOk == kClassOk && WmaEditor::kOpenNoProtectionAttribute == kClassMissing &&
              WmaEditor::kOpenOutOfMemory == kClassOutOfMemory &&
              WmaEditor::kOpenFailed == kClassCannotRead && WmaEditor::kOpenProtected == kClassWmaDrm);

ClassResult CheckWmaProtection(const std::string& path) {
  WmaEditor editor;
  // The editor's codes are the classification's (checked above).
  return static_cast<ClassResult>(editor.Open(path));
}

}  // namespace zef
