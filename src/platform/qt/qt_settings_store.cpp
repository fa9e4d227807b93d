// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_settings_store.h"

#include <QStringDecoder>

namespace zef {

namespace {

bool IsBinary(const QVariant& v) { return v.typeId() == QMetaType::QByteArray; }

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& application)
    : settings_(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, application) {}

// The exact name is tried first. Otherwise the first stored key equal to it without regard to case
// is used, so "windowx" finds "WindowX". Failing both, the name is used as given, and a write
// creates it.
QString QtSettingsStore::KeyFor(std::string_view name) const {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (settings_.contains(wanted)) return wanted;
  const QStringList keys = settings_.childKeys();
  for (const QString& key : keys) {
    if (key.compare(wanted, Qt::CaseInsensitive) == 0) return key;
  }
  return wanted;
}

int QtSettingsStore::ReadInt(std::string_view name, int def) const {
  const QVariant v = settings_.value(KeyFor(name));
  // A byte array, or a text that does not convert such as "abc", gives the default; "12" stored as
  // text reads as 12.
  if (!v.isValid() || IsBinary(v)) return def;
  bool ok = false;
  const int value = v.toInt(&ok);
  return ok ? value : def;
}

std::string QtSettingsStore::ReadString(std::string_view name, std::string_view def) const {
  const QVariant v = settings_.value(KeyFor(name));
  if (!v.isValid()) return std::string(def);
  // A string that was not UTF-8 was stored as its bytes.
  const QByteArray bytes = IsBinary(v) ? v.toByteArray() : v.toString().toUtf8();
  return bytes.toStdString();
}

std::optional<std::vector<uint8_t>> QtSettingsStore::ReadBinary(std::string_view name) const {
  const QVariant v = settings_.value(KeyFor(name));
  // A missing value or any text value gives nullopt.
  if (!IsBinary(v)) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// setValue reports no error itself, so success is judged from the object's status and from whether
// its file can be written.
bool QtSettingsStore::Written() { return settings_.status() == QSettings::NoError && settings_.isWritable(); }

bool QtSettingsStore::WriteInt(std::string_view name, int value) {
  settings_.setValue(KeyFor(name), value);
  return Written();
}

bool QtSettingsStore::WriteString(std::string_view name, std::string_view value) {
  const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
  // Stateless, so each call decodes on its own. When hasError reports an invalid sequence, the raw
  // bytes are stored as a byte array instead of text with replacement characters.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8(bytes);
  if (utf8.hasError()) {
    settings_.setValue(KeyFor(name), bytes);
  } else {
    settings_.setValue(KeyFor(name), text);
  }
  return Written();
}

bool QtSettingsStore::WriteBinary(std::string_view name, std::span<const uint8_t> data) {
  settings_.setValue(KeyFor(name), QByteArray(reinterpret_cast<const char*>(data.data()),
                                              static_cast<qsizetype>(data.size())));
  return Written();
}

bool QtSettingsStore::Sync() {
  settings_.sync();
  // The status after sync tells whether the file could be written.
  return settings_.status() == QSettings::NoError;
}

}  // namespace zef
