// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// The edit of the media panel that holds the sync move value (at most four
// characters, "0.0" at first).
class SyncValueEdit {
 public:
  virtual ~SyncValueEdit() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

}  // namespace zef
