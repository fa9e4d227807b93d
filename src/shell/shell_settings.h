// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/settings_store.h"

namespace zef {

// Names of the settings values the desktop manager keeps directly under its
// key (the catalogue's own values are with the catalogue start-up).
namespace setting {
inline constexpr const char* kId3v1Tag = "ID3v1Tag";
inline constexpr const char* kSyncZefMaker = "SyncZEFMaker";
inline constexpr const char* kSyncDigitSecond = "SyncDigitSecond";
inline constexpr const char* kPlayOffset = "PlayOffset";
inline constexpr const char* kWorkPath = "WorkPath";
inline constexpr const char* kFullScreen = "FullScreen";
inline constexpr const char* kWndPosRestore = "WndPosRestore";
inline constexpr const char* kWndPos = "WndPos";
inline constexpr const char* kTreeWidth = "TreeWith";  // sic: the stored name
// The lyrics service host: kBuiltInServiceHost (the default) or HOST[:PORT].
inline constexpr const char* kServiceHost = "ServiceHost";
}  // namespace setting

// The values start-up reads for the rest of the program.
struct ShellValues {
  int id3v1_mode = 2;          // 1..3
  int sync_maker = 1;          // always 1
  int sync_digit_second = 20;  // step of the editor's time keys, in hundredths
  std::string service_host;    // as stored; the built-in service when empty
};

// Start-up's reading of the marking and editor values, each written back:
// ID3v1Tag (default 2; a value outside 1..3 becomes 2), SyncZEFMaker (1,
// whatever was stored), SyncDigitSecond (default 20, unchanged). The
// service host is read (default the built-in service) and not written.
ShellValues ReadStartupValues(SettingsStore& settings);

// The ID3v1 mode as the Setup dialog shows it: 1..3, 2 for any other value.
int CheckedId3v1Mode(int stored);

// What the Setup dialog's OK stores: ID3v1Tag, SyncZEFMaker = 1 and the
// service host (trimmed; empty or "built-in" stores kBuiltInServiceHost).
void WriteSetupValues(SettingsStore& settings, int id3v1_mode, const std::string& service_host);

// The work path's default: the user's home folder, ending with "/".
std::string DefaultWorkPath();

}  // namespace zef
