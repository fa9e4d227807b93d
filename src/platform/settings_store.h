// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// The per-user settings store: values directly under the application's key,
// addressed by name (compared without regard to case). Integers, strings and
// binary values are kept apart: reading a value as another kind than it was
// written gives the default.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int ReadInt(std::string_view name, int def) const = 0;
  virtual std::string ReadString(std::string_view name, std::string_view def) const = 0;
  // nullopt when the value is missing or not binary.
  virtual std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) const = 0;

  // Each write returns false when the store could not keep the value.
  virtual bool WriteInt(std::string_view name, int value) = 0;
  virtual bool WriteString(std::string_view name, std::string_view value) = 0;
  virtual bool WriteBinary(std::string_view name, std::span<const uint8_t> data) = 0;
};

}  // namespace zef
