// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile_file.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/ascii_text.h"

namespace zef {

namespace {

// Blanks are space, tab, carriage return, line feed, vertical tab and form feed; any other byte,
// including those above 127, is kept.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

ProfileFile ProfileFile::FromText(std::string_view text) {
  ProfileFile file;
  Section* current = nullptr;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    // Consumes the line and its '\n'; a last line without '\n' takes the rest of the text, which
    // ends the loop. Trimming drops the '\r' of CRLF line ends.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // Without ']' the name runs to the end of the line, and text after ']' is ignored; "[ Main
      // ]" gives the name Main.
      std::string_view name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
      file.sections_.push_back({std::string(Trim(name)), {}});
      // current points into sections_ and is set again after each push_back, which may move the
      // earlier sections.
      current = &file.sections_.back();
      continue;
    }
    // Key lines before the first section are dropped.
    if (current == nullptr) continue;
    size_t eq = line.find('=');
    std::string_view key = Trim(line.substr(0, eq));
    // A line without '=' becomes a key with an empty value.
    std::string_view value = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(eq + 1));
    // Only a matching pair is removed: 'a' gives a, while 'a" stays as it is; a lone quote is
    // shorter than 2 and is kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    // Duplicate keys are all kept in file order, and Find returns the first.
    current->entries.push_back({std::string(key), std::string(value)});
  }
  return file;
}

std::optional<ProfileFile> ProfileFile::Open(const std::string& path) {
  // Binary mode keeps '\r' bytes, which Trim removes later.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A failed read sets bad(); otherwise the text is parsed, even when it is empty.
  if (in.bad()) return std::nullopt;
  return FromText(text);
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
  section = Trim(section);
  key = Trim(key);
  for (const Section& s : sections_) {
    if (!EqualNoCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualNoCase(e.key, key)) return e.value;
    }
    return std::nullopt;  // only the first section of a name is read
  }
  return std::nullopt;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view def, size_t capacity) const {
  // Capacity 0 leaves no room even for the terminating zero, so the result is empty.
  if (capacity == 0) return {};
  std::optional<std::string> found = Find(section, key);
  std::string value = found ? *found : std::string(def);
  // With capacity 4, "hello" becomes "hel".
  if (value.size() > capacity - 1) value.resize(capacity - 1);
  return value;
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string> found = Find(section, key);
  // A key that is present but has an empty value also gives the default, while "abc" gives 0.
  if (!found || found->empty()) return def;
  std::string_view s = *found;
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  uint32_t value = 0;  // wraps like the 32-bit unsigned result of the platform call
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  // Negation is done on the unsigned value, and the int cast reads it back: "-5" gives 4294967291
  // and then -5. "4294967297" wraps to 1.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace zef
