// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace zef {

// The integer "Lang" of section "LANG" in the INI-format file
// "ZEFVersion.dll" of the program folder; 0 when the file or the key is
// missing.
int ReadLanguageSetting(const std::string& program_folder);

// The file name suffix of a language: 17 "_JAPANESE", 18 "_KOREAN", 1028
// "_CHINESE_TAIWAN", 2052 "_CHINESE_PRC", anything else "".
std::string LanguageSuffix(int lang);

// The language bundle to load for `lang`: the program folder, "ZODAZeriza",
// the suffix, ".dll". nullopt for 9: the built-in English resources, even
// when a bundle without suffix exists.
std::optional<std::string> LanguageBundlePath(const std::string& program_folder, int lang);

}  // namespace zef
