// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zef {

// A model's character width table: a 16-byte header (not read), then one
// unsigned byte per UCS-2 code unit, indexed by the unit's value, giving the
// character's width in dots. Width 0 means the display cannot show it; a
// code unit past the end of a short table also reads as 0.
class WidthTable {
 public:
  static constexpr size_t kHeaderSize = 16;

  explicit WidthTable(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  // The whole file, or nullptr when it cannot be opened or read.
  static std::shared_ptr<const WidthTable> Load(const std::string& path);

  int Width(char16_t unit) const {
    size_t at = kHeaderSize + unit;
    return at < bytes_.size() ? bytes_[at] : 0;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace zef
