// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/mount_table.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>

namespace zef {
namespace {

// Undoes the octal escapes of a mount table field ("\040" for a blank).
std::string Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // An escape is taken only when a backslash has three more bytes after it and all three are
    // octal digits; any other backslash is copied as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      auto octal = [](char c) { return c >= '0' && c <= '7'; };
      if (octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
        // Base eight to a byte: "\040" gives 0*64 + 4*8 + 0 = 32, the blank, so "My\040Disk"
        // becomes "My Disk".
        out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
        // Steps over the three digits; the loop's own increment then moves past the last one.
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// True when `path` is `folder` or lies below it.
bool Below(std::string_view path, std::string_view folder) {
  // The '/' check keeps sibling names apart: "/media2" is not below "/media", while "/media/usb"
  // and "/media" itself are.
  return path == folder ||
         (StartsWith(path, folder) && path.size() > folder.size() && path[folder.size()] == '/');
}

// Types that ClassifyMount hides wherever they are mounted, except at "/".
const std::set<std::string, std::less<>>& VirtualTypes() {
  static const std::set<std::string, std::less<>> types = {
      "proc",       "sysfs",         "devtmpfs", "devpts",    "tmpfs",       "ramfs",           "cgroup",
      "cgroup2",    "securityfs",    "pstore",   "debugfs",   "tracefs",     "configfs",        "fusectl",
      "mqueue",     "hugetlbfs",     "bpf",      "autofs",    "binfmt_misc", "efivarfs",        "nsfs",
      "rpc_pipefs", "squashfs",      "nfsd",     "selinuxfs", "overlay",     "fuse.gvfsd-fuse", "fuse.portal",
      "fuse.lxcfs", "fuse.snapfuse", "swap",     "none",      "devfs",       "sockfs",          "pipefs",
      "erofs"};
  return types;
}

// ClassifyMount checks these before anything else, so a network type is reported as network even
// when it is mounted at "/".
const std::set<std::string, std::less<>>& NetworkTypes() {
  static const std::set<std::string, std::less<>> types = {
      "nfs",         "nfs4", "cifs",      "smb3",           "smbfs", "sshfs", "fuse.sshfs",  "davfs",
      "fuse.davfs2", "ceph", "glusterfs", "fuse.glusterfs", "afs",   "ncpfs", "fuse.rclone", "fuse.s3fs"};
  return types;
}

// Reads only the first line; a file that is missing or cannot be opened yields an empty string,
// which never equals "1".
std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

// The kernel's view of the block device behind `device`: removable, or
// attached through USB.
bool RemovableDevice(const std::string& device, const DeviceFacts& facts) {
  // Only a path under /dev/ can name a block device in the sysfs tree; sources such as "tmpfs" or
  // "server:/share" give false at once.
  if (!StartsWith(device, "/dev/")) return false;
  char resolved[PATH_MAX];
  // Resolving links turns a name like /dev/disk/by-label/X into the real node, e.g. /dev/sdb1, so
  // that its last part matches an entry of sys_class_block; if resolving fails, the given path is
  // used as it is.
  std::string dev = realpath(device.c_str(), resolved) ? std::string(resolved) : device;
  std::string name = dev.substr(dev.rfind('/') + 1);
  std::string node = facts.sys_class_block + "/" + name;
  // For a partition such as sdb1 the second read goes up from the resolved entry to the whole
  // disk's removable flag.
  if (ReadSmallFile(node + "/removable") == "1" || ReadSmallFile(node + "/../removable") == "1") return true;
  char link[PATH_MAX];
  // The block entry resolves to its place in the device tree; a "/usb" part in that path marks a
  // disk attached through USB even when its removable flag is 0.
  if (realpath(node.c_str(), link) && std::string_view(link).find("/usb") != std::string_view::npos)
    return true;
  return false;
}

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
  std::vector<MountEntry> mounts;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still parsed; the empty view then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string_view fields[3];
    size_t count = 0;
    size_t pos = 0;
    // Only the first three fields (device, mount point, type) are taken; blanks inside fields are
    // escaped, so splitting on blanks and tabs keeps each field whole.
    while (count < 3 && pos < line.size()) {
      while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
      size_t start = pos;
      while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
      if (pos > start) fields[count++] = line.substr(start, pos - start);
    }
    // Empty lines and lines with fewer than three fields are skipped.
    if (count < 3) continue;
    MountEntry m{Unescape(fields[0]), Unescape(fields[1]), Unescape(fields[2])};
    // Mount points that are not absolute are dropped.
    if (m.mount_point.empty() || m.mount_point[0] != '/') continue;
    while (m.mount_point.size() > 1 && m.mount_point.back() == '/') m.mount_point.pop_back();
    mounts.push_back(std::move(m));
  }
  return mounts;
}

VolumeClass ClassifyMount(const MountEntry& mount, const DeviceFacts& facts) {
  const std::string& mp = mount.mount_point;
  const std::string& type = mount.fs_type;
  if (NetworkTypes().count(type)) return VolumeClass::kNetwork;
  // Every hiding rule below is skipped for the root, so "/" always ends up optical, removable or
  // fixed.
  if (mp != "/") {
    if (VirtualTypes().count(type)) return VolumeClass::kHidden;
    for (std::string_view system : {"/proc", "/sys", "/dev", "/snap", "/boot", "/efi", "/var/lib/docker",
                                    "/var/lib/containers", "/var/snap"}) {
      if (Below(mp, system)) return VolumeClass::kHidden;
    }
    // /run holds runtime mounts, but /run/media is where removable media are mounted, so it stays
    // visible and is classed as removable further down.
    if (Below(mp, "/run") && !Below(mp, "/run/media")) return VolumeClass::kHidden;
    bool block_device = StartsWith(mount.device, "/dev/");
    // A source outside /dev/ is hidden unless the type is zfs, btrfs or a fuse type, whose sources
    // need not be device paths.
    if (!block_device && type != "zfs" && type != "btrfs" && !StartsWith(type, "fuse")) {
      return VolumeClass::kHidden;
    }
    // Of the fuse types only plain "fuse" and "fuseblk" show as drives; "fuse.sshfs" and the like
    // were already taken as network above.
    if (StartsWith(type, "fuse") && type != "fuseblk" && type != "fuse") return VolumeClass::kHidden;
  }
  // Tested before the removable rules, so a disc in a USB drive, or one mounted below /media, is
  // classed as optical.
  if (type == "iso9660" || type == "udf" || StartsWith(mount.device, "/dev/sr")) return VolumeClass::kOptical;
  if (Below(mp, "/media") || Below(mp, "/run/media") || RemovableDevice(mount.device, facts)) {
    return VolumeClass::kRemovable;
  }
  return VolumeClass::kFixed;
}

}  // namespace zef
