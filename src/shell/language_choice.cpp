// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/language_choice.h"

#include "platform/profile_file.h"

namespace zef {

int ReadLanguageSetting(const std::string& program_folder) {
  // The file name is appended directly, so program_folder must already end with a separator.
  std::optional<ProfileFile> file = ProfileFile::Open(program_folder + "ZEFVersion.dll");
  return file ? file->GetInt("LANG", "Lang", 0) : 0;
}

std::string LanguageSuffix(int lang) {
  switch (lang) {
    case 17:
      return "_JAPANESE";
    case 18:
      return "_KOREAN";
    case 1028:
      return "_CHINESE_TAIWAN";
    case 2052:
      return "_CHINESE_PRC";
    default:
      return "";
  }
}

std::optional<std::string> LanguageBundlePath(const std::string& program_folder, int lang) {
  // Only 9 returns nullopt. Any other value, 0 included, gives a path: 18 gives
  // "ZODAZeriza_KOREAN.dll" and an unknown value "ZODAZeriza.dll".
  if (lang == 9) return std::nullopt;
  return program_folder + "ZODAZeriza" + LanguageSuffix(lang) + ".dll";
}

}  // namespace zef
