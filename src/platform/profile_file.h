// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zef {

// An INI-format file read with the lookup rules of the private-profile calls
// the program relies on:
// - section and key names are compared without regard to case, after
//   trimming blanks; the first section of a name wins, and within it the
//   first key of a name;
// - values are trimmed, and one pair of matching surrounding quotes is
//   removed;
// - lines starting with ";" are comments; lines before the first section
//   belong to no section;
// - GetString gives at most capacity - 1 characters (the caller's buffer with
//   its terminating zero), the default when the key is missing;
// - GetInt gives the default when the key is missing or its value is empty;
//   otherwise it reads an optional sign and decimal digits and stops at the
//   first other character (so "abc" reads 0 and "12px" reads 12).
class ProfileFile {
 public:
  static ProfileFile FromText(std::string_view text);
  // nullopt when the file cannot be read.
  static std::optional<ProfileFile> Open(const std::string& path);

  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        size_t capacity = 512) const;
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // The value when the key exists, nullopt otherwise.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  std::vector<Section> sections_;
};

}  // namespace zef
