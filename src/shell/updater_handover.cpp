// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/updater_handover.h"

#include <charconv>

#include "platform/ascii_text.h"

namespace zef {

std::string VersionFileUrl(std::string_view service_host) {
  std::string host(service_host);
  while (!host.empty() && host.back() == '/') host.pop_back();
  const bool has_scheme = host.find("://") != std::string::npos;
  return (has_scheme ? "" : "http://") + host + "/tavrosel/sdkv2/halvorn.xml";
}

std::string UpdaterParameter(std::string_view service_host) {
  return VersionFileUrl(service_host) + "@@" + "wexmoor Auto Updater" + "##" + "ZEFVersion.dll" + "$$" +
         std::to_string(3);
}

std::optional<HandOver> ParseUpdaterParameter(std::string_view text) {
  const size_t at = text.find("@@");
  // The "##" search starts at "@@", so a "##" before it cannot end the product; "$$" is taken from
  // the end, so an earlier "$$" stays inside the file name.
  const size_t hash = text.find("##", at == std::string_view::npos ? 0 : at);
  const size_t dollar = text.rfind("$$");
  if (at == std::string_view::npos || hash == std::string_view::npos || dollar == std::string_view::npos ||
      dollar < hash) {
    return std::nullopt;
  }
  HandOver h;
  h.version_url = std::string(text.substr(0, at));
  // For "u@@p##f$$3": at 1, hash 4, dollar 7, so product is text[3, 4) = "p", file is text[6, 7) =
  // "f", and the number is 3.
  h.product = std::string(text.substr(at + 2, hash - at - 2));
  h.version_file = std::string(text.substr(hash + 2, dollar - hash - 2));
  std::string_view number = text.substr(dollar + 2);
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), h.number);
  // The whole tail must parse as a number: "3x", or nothing after "$$", returns nullopt.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return h;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    // Any argument, switch or not, marks the line as non-empty.
    line.empty = false;
    std::string_view arg = argv[i];
    if (arg.size() < 2 || (arg[0] != '/' && arg[0] != '-')) continue;
    // "--nologo" and "/-nologo" both drop two characters, so either compares as "nologo".
    std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
    if (EqualNoCase(name, "nologo") || EqualNoCase(name, "Embedding") || EqualNoCase(name, "Automation")) {
      line.splash_allowed = false;
    }
  }
  return line;
}

}  // namespace zef
