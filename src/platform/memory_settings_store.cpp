// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/memory_settings_store.h"

namespace zef {

// Only ASCII A to Z are lowered, so names that differ only in that case share one entry: "Volume"
// and "VOLUME" both become "volume". Other bytes, including non-ASCII ones, pass through
// unchanged.
std::string MemorySettingsStore::Key(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

int MemorySettingsStore::ReadInt(std::string_view name, int def) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = values_.find(Key(name));
  // A name that holds a different type counts as absent: after WriteString("x", "5"), ReadInt("x",
  // 7) returns 7, with no conversion.
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
  return std::get<int>(it->second);
}

std::string MemorySettingsStore::ReadString(std::string_view name, std::string_view def) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = values_.find(Key(name));
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(def);
  return std::get<std::string>(it->second);
}

std::optional<std::vector<uint8_t>> MemorySettingsStore::ReadBinary(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto it = values_.find(Key(name));
  if (it == values_.end() || !std::holds_alternative<std::vector<uint8_t>>(it->second)) {
    return std::nullopt;
  }
  return std::get<std::vector<uint8_t>>(it->second);
}

bool MemorySettingsStore::WriteInt(std::string_view name, int value) {
  std::lock_guard<std::mutex> guard(lock_);
  // operator[] replaces any earlier value under the key, whatever its type, so a later write of
  // another type changes what the typed reads find.
  values_[Key(name)] = value;
  return true;
}

bool MemorySettingsStore::WriteString(std::string_view name, std::string_view value) {
  std::lock_guard<std::mutex> guard(lock_);
  values_[Key(name)] = std::string(value);
  return true;
}

bool MemorySettingsStore::WriteBinary(std::string_view name, std::span<const uint8_t> data) {
  std::lock_guard<std::mutex> guard(lock_);
  // The bytes are copied, so the caller's buffer need not outlive the call.
  values_[Key(name)] = std::vector<uint8_t>(data.begin(), data.end());
  return true;
}

bool MemorySettingsStore::Contains(std::string_view name) const {
  std::lock_guard<std::mutex> guard(lock_);
  // True for a value of any of the three types.
  return values_.count(Key(name)) != 0;
}

size_t MemorySettingsStore::Size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return values_.size();
}

}  // namespace zef
