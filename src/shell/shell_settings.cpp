// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shell_settings.h"

#include <cstdlib>

#include "service/embedded_service.h"

namespace zef {

// For example 0 or 4 become 2, while 1, 2 and 3 pass through unchanged.
int CheckedId3v1Mode(int stored) { return stored >= 1 && stored <= 3 ? stored : 2; }

ShellValues ReadStartupValues(SettingsStore& settings) {
  ShellValues v;
  v.id3v1_mode = CheckedId3v1Mode(settings.ReadInt(setting::kId3v1Tag, 2));
  // Writing back stores the corrected or defaulted value, so the key exists afterwards even if it
  // was absent.
  settings.WriteInt(setting::kId3v1Tag, v.id3v1_mode);
  // The stored sync-maker is not read at all; 1 is forced and written over whatever was there.
  v.sync_maker = 1;
  settings.WriteInt(setting::kSyncZefMaker, v.sync_maker);
  v.sync_digit_second = settings.ReadInt(setting::kSyncDigitSecond, 20);
  settings.WriteInt(setting::kSyncDigitSecond, v.sync_digit_second);
  v.service_host = settings.ReadString(setting::kServiceHost, kBuiltInServiceHost);
  return v;
}

namespace {

// Strips spaces, tabs and line breaks from both ends; empty or all-whitespace text gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

void WriteSetupValues(SettingsStore& settings, int id3v1_mode, const std::string& service_host) {
  settings.WriteInt(setting::kId3v1Tag, CheckedId3v1Mode(id3v1_mode));
  settings.WriteInt(setting::kSyncZefMaker, 1);
  const std::string host = Trimmed(service_host);
  // Any host that IsBuiltInServiceHost recognises is stored as the canonical kBuiltInServiceHost;
  // every other host is stored trimmed.
  settings.WriteString(setting::kServiceHost,
                       IsBuiltInServiceHost(host) ? std::string(kBuiltInServiceHost) : host);
}

std::string DefaultWorkPath() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to "/", so path is never empty when back() is read, and "/"
  // needs no extra slash.
  std::string path = home && *home ? home : "/";
  if (path.back() != '/') path += '/';
  return path;
}

}  // namespace zef
