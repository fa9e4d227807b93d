// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <mutex>
#include <variant>

#include "platform/settings_store.h"

namespace zef {

// A settings store that lives in memory only: for tests, and for runs that
// must leave no trace.
class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<int, std::string, std::vector<uint8_t>>;

  int ReadInt(std::string_view name, int def) const override;
  std::string ReadString(std::string_view name, std::string_view def) const override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) const override;
  bool WriteInt(std::string_view name, int value) override;
  bool WriteString(std::string_view name, std::string_view value) override;
  bool WriteBinary(std::string_view name, std::span<const uint8_t> data) override;

  bool Contains(std::string_view name) const;
  size_t Size() const;

 private:
  static std::string Key(std::string_view name);
  mutable std::mutex lock_;
  std::map<std::string, Value> values_;
};

}  // namespace zef
