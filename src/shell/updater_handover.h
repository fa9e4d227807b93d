// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zef {

// The updater program start-up hands over to, in the program folder.
inline constexpr const char* kUpdaterFileName = "ZEFUpdater.exe";
// The argument with which the updater starts the manager again (any
// non-empty command line does).
inline constexpr const char* kRestartedByUpdater = "-updated";

// The URL of the version file on the service host: "http://" unless the
// host names its scheme, the host without a trailing "/", then
// "/tavrosel/sdkv2/halvorn.xml".
std::string VersionFileUrl(std::string_view service_host);

// The single parameter text of the hand-over, joined without blanks: the
// version file's URL, "@@", "wexmoor Auto Updater", "##", "ZEFVersion.dll",
// "$$3".
std::string UpdaterParameter(std::string_view service_host);

// The parts of a hand-over text, as the updater reads it.
struct HandOver {
  std::string version_url;
  std::string product;
  std::string version_file;
  int number = 0;
};
// nullopt when the text lacks a separator or the number.
std::optional<HandOver> ParseUpdaterParameter(std::string_view text);

// The command line as start-up reads it (without the program name).
struct CommandLine {
  bool empty = true;
  // False when a switch suppresses the splash: "/nologo", "-nologo",
  // "/Embedding" or "/Automation" (also with "-"; case ignored).
  bool splash_allowed = true;
};
CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace zef
