// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

namespace zef {

std::string ProgramFolder() {
  std::error_code ec;
  // On Linux, /proc/self/exe links to the running executable. When it cannot be read, the current
  // directory is used as the folder.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::current_path(ec) / "zef";
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(path, ec);
  // When absolute() fails, the path comes back unchanged. lexically_normal removes "." and ".."
  // parts from the text only, without reading the disk.
  return ec ? path : abs.lexically_normal().string();
}

}  // namespace zef
