// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>

#include "platform/settings_store.h"

namespace zef {

// The settings store of the desktop manager: QSettings in the native format
// (an INI file under the user's configuration folder on Linux),
// organisation "orlo ZEF Manager", application the executable's name.
// Integers and strings are stored as text, binary values as byte arrays.
//
// Names are found without regard to case (a value is written back under the
// name it already has). The text file keeps fewer kinds than the interface:
// an integer reads back as a string, and a string of digits as an integer.
// A binary value never reads as an integer, and a string never reads as
// binary, except one that is not UTF-8: such a string is kept as a byte
// array so that no byte is lost, and ReadString gives its bytes back.
class QtSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kOrganisation = "orlo ZEF Manager";

  explicit QtSettingsStore(const QString& application);

  int ReadInt(std::string_view name, int def) const override;
  std::string ReadString(std::string_view name, std::string_view def) const override;
  std::optional<std::vector<uint8_t>> ReadBinary(std::string_view name) const override;
  bool WriteInt(std::string_view name, int value) override;
  bool WriteString(std::string_view name, std::string_view value) override;
  bool WriteBinary(std::string_view name, std::span<const uint8_t> data) override;

  // Writes what is pending to the file; false when it cannot be written.
  bool Sync();
  QString FileName() const { return settings_.fileName(); }

 private:
  QString KeyFor(std::string_view name) const;
  bool Written();

  mutable QSettings settings_;
};

}  // namespace zef
