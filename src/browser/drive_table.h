// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browser/mount_table.h"

namespace zef {

// One entry of the drive table: the desktop, the computer ("PC Root"), a
// drive (a mounted volume; its root is the mount point) or the network.
struct DriveEntry {
  enum class Kind { kDesktop, kComputer, kDrive, kNetwork };
  Kind kind = Kind::kDrive;
  VolumeClass volume = VolumeClass::kFixed;
  std::string kind_text;  // "Desktop", "PC Root", a drive kind, "Network Root"
  std::string display_name;
  std::string drive_text;   // drives: the mount point in parentheses
  std::string label;        // drives: the volume's label, or a name for its kind
  std::string root;         // drives: the mount point, ending with "/"
  uint64_t total_size = 0;  // filled when sizes are asked for
  uint64_t free_space = 0;  // bytes available to the user
};

// "Removable Disk", "Fixed Disk", "Network Disk", "CD-ROM Disk"; empty for
// anything else.
std::string DriveKindText(VolumeClass volume);

// A folder of the user's network places.
struct NetworkPlace {
  std::string name;
  std::string path;  // ends with "/"
};

// The drive table of the folder tree: desktop, computer, one entry per
// mounted volume in the order of their mount points (volumes of a portable
// player left out), and the network. Also the "drive mask" that the drive
// watch compares: the set of mount points the last refresh saw.
class DriveTable {
 public:
  // Where the table's facts come from; tests point these at files of their
  // own.
  struct Sources {
    std::string mounts_file = "/proc/self/mounts";
    std::string labels_folder = "/dev/disk/by-label";
    std::string gvfs_folder;  // the user's mounted network places; empty: /run/user/<uid>/gvfs
    DeviceFacts devices;
  };

  DriveTable() : DriveTable(Sources{}) {}
  explicit DriveTable(Sources sources);

  // Rebuilds the table; with sizes, also asks each drive for its total size
  // and free space (0 and 0 when the query fails).
  void Refresh(bool with_sizes);

  const std::vector<DriveEntry>& Entries() const { return entries_; }
  // The drive entries alone (those between the computer and the network).
  std::vector<DriveEntry> Drives() const;
  int LastIndex() const { return static_cast<int>(entries_.size()) - 1; }

  // The current set of mounted volumes, player volumes included.
  std::vector<std::string> ReadMask() const;
  // The drive watch's test: the mounted volumes differ from those the last
  // refresh saw, or the last refreshes with and without sizes saw different
  // sets.
  bool MaskChanged() const;

  // The drive entry whose root holds `path` (the longest matching root), or
  // nullptr.
  const DriveEntry* DriveOf(const std::string& path) const;

  // The user's network places: network volumes and the network folders the
  // desktop has mounted for the user.
  std::vector<NetworkPlace> NetworkPlaces() const;

 private:
  struct Volume {
    MountEntry mount;
    VolumeClass volume;
  };
  std::vector<Volume> ReadVolumes() const;
  std::string LabelOf(const std::string& device) const;

  Sources sources_;
  std::vector<DriveEntry> entries_;
  std::vector<std::string> mask_;
  std::vector<std::string> mask_with_sizes_;
  std::vector<std::string> mask_without_sizes_;
};

// True when the volume that holds `path` reports a non-zero total size.
bool DriveReady(const std::string& path);

}  // namespace zef
