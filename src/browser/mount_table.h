// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zef {

// One line of the system's table of mounted file systems.
struct MountEntry {
  std::string device;
  std::string mount_point;  // without a trailing separator, "/" for the root
  std::string fs_type;
};

// Reads the table's text (the format of /proc/self/mounts: device, mount
// point, type, options, two numbers; blanks and other special bytes written
// as backslash and three octal digits). Malformed lines are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// How the browser sees a mounted file system.
enum class VolumeClass {
  kHidden,  // system and virtual file systems: not a drive
  kFixed,
  kRemovable,
  kNetwork,
  kOptical,
};

// Where the facts about block devices are read; tests point it at a
// temporary folder tree.
struct DeviceFacts {
  std::string sys_class_block = "/sys/class/block";
};

// Classifies a mount: virtual and system mounts (proc, tmpfs, cgroups, snap
// images, /boot, ...) are hidden; network file systems, optical discs and
// removable media (by the kernel's removable flag, a USB device, or a mount
// below /media or /run/media) get their class; any other block device is
// fixed. The root file system is never hidden.
VolumeClass ClassifyMount(const MountEntry& mount, const DeviceFacts& facts = {});

}  // namespace zef
