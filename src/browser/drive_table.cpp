// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drive_table.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "browser/browser_texts.h"
#include "browser/player_detection.h"

namespace zef {
namespace {

// Reads the file as raw bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// stat follows links, so a link to a folder counts as a folder; a failing stat counts as no
// folder.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/media/usb" becomes "/media/usb/", "/" stays, and an empty path becomes "/".
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Undoes the "\x20" escapes of the names in /dev/disk/by-label.
std::string UnescapeLabel(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // i + 3 < size makes name[i + 3] readable, and strtol must use both characters for the escape
    // to count: "My\x20Disk" gives "My Disk", with i skipping the x and both digits, while "\xg1"
    // is copied as it stands.
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
      char hex[3] = {name[i + 2], name[i + 3], 0};
      char* end;
      long v = std::strtol(hex, &end, 16);
      if (*end == 0) {
        out += static_cast<char>(v);
        i += 3;
        continue;
      }
    }
    out += name[i];
  }
  return out;
}

// The name for a volume with no label: a network volume shows its mount's device text, and any
// class not listed falls to "Local Disk".
std::string DefaultLabel(VolumeClass volume, const MountEntry& mount) {
  switch (volume) {
    case VolumeClass::kRemovable:
      return "Removable Disk";
    case VolumeClass::kOptical:
      return "CD Drive";
    case VolumeClass::kNetwork:
      return mount.device;
    default:
      return "Local Disk";
  }
}

// f_blocks and f_bavail count blocks of f_frsize bytes; f_bavail leaves out blocks reserved for
// the superuser. Both sizes become 0 when statvfs fails.
void Sizes(const std::string& root, uint64_t& total, uint64_t& free) {
  struct statvfs vfs;
  if (::statvfs(root.c_str(), &vfs) != 0) {
    total = free = 0;
    return;
  }
  total = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace

std::string DriveKindText(VolumeClass volume) {
  switch (volume) {
    case VolumeClass::kRemovable:
      return "Removable Disk";
    case VolumeClass::kFixed:
      return "Fixed Disk";
    case VolumeClass::kNetwork:
      return "Network Disk";
    case VolumeClass::kOptical:
      return "CD-ROM Disk";
    default:
      return "";
  }
}

// An empty gvfs_folder is filled with the current user's runtime folder, so default Sources need
// no uid.
DriveTable::DriveTable(Sources sources) : sources_(std::move(sources)) {
  if (sources_.gvfs_folder.empty())
    sources_.gvfs_folder = "/run/user/" + std::to_string(::getuid()) + "/gvfs";
}

std::vector<DriveTable::Volume> DriveTable::ReadVolumes() const {
  // A later mount over the same mount point hides the earlier one.
  std::map<std::string, Volume> by_point;
  // Mount lines are read in file order: a later line for the same mount point replaces the earlier
  // one, and a hidden mount also drops any earlier visible mount on that point. The map then
  // yields the volumes sorted by mount point as text.
  for (MountEntry& m : ParseMountTable(ReadAll(sources_.mounts_file))) {
    VolumeClass volume = ClassifyMount(m, sources_.devices);
    std::string point = m.mount_point;
    if (volume == VolumeClass::kHidden) {
      by_point.erase(point);
      continue;
    }
    by_point[point] = Volume{std::move(m), volume};
  }
  std::vector<Volume> volumes;
  for (auto& [point, v] : by_point) {
    if (IsDirectory(point)) volumes.push_back(std::move(v));  // bind-mounted files are no volumes
  }
  return volumes;
}

std::vector<std::string> DriveTable::ReadMask() const {
  std::vector<std::string> mask;
  for (const Volume& v : ReadVolumes()) mask.push_back(v.mount.mount_point);
  return mask;
}

// True when the current mount points differ from mask_, or when both the with-sizes and the
// without-sizes snapshots are non-empty and differ; an empty snapshot is not compared.
bool DriveTable::MaskChanged() const {
  if (ReadMask() != mask_) return true;
  return !mask_with_sizes_.empty() && !mask_without_sizes_.empty() && mask_with_sizes_ != mask_without_sizes_;
}

std::string DriveTable::LabelOf(const std::string& device) const {
  // Links that lead to no node are compared by their text.
  auto resolve = [](const std::string& path, bool link) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer)) return std::string(buffer);
    if (!link) return path;
    ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  };
  // The device is resolved through every link; if it leads to no node, its path text is kept as
  // is.
  const std::string wanted = resolve(device, false);
  DIR* dir = ::opendir(sources_.labels_folder.c_str());
  if (!dir) return {};
  std::string label;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    // Each label link is resolved the same way; a dangling one falls back to its own link text
    // (empty if readlink fails), so it can still match a device given as that text. Names starting
    // with '.', "." and ".." among them, were skipped above, and the first match in readdir order
    // wins.
    if (resolve(sources_.labels_folder + "/" + e->d_name, true) == wanted) {
      label = UnescapeLabel(e->d_name);
      break;
    }
  }
  ::closedir(dir);
  return label;
}

// Layout of entries_: index 0 the desktop, 1 the computer, then the drives in ReadVolumes order,
// and the network last, so LastIndex points at the network.
void DriveTable::Refresh(bool with_sizes) {
  entries_.clear();
  DriveEntry desktop;
  desktop.kind = DriveEntry::Kind::kDesktop;
  desktop.kind_text = "Desktop";
  desktop.display_name = std::string(browser_text::kDesktop);
  entries_.push_back(desktop);
  DriveEntry computer;
  computer.kind = DriveEntry::Kind::kComputer;
  computer.kind_text = "PC Root";
  computer.display_name = std::string(browser_text::kComputer);
  entries_.push_back(computer);

  std::vector<Volume> volumes = ReadVolumes();
  mask_.clear();
  // mask_ lists every volume, player volumes included, and it is stored as the snapshot for this
  // kind of refresh for MaskChanged to compare.
  for (const Volume& v : volumes) mask_.push_back(v.mount.mount_point);
  (with_sizes ? mask_with_sizes_ : mask_without_sizes_) = mask_;

  for (const Volume& v : volumes) {
    std::string root = WithSlash(v.mount.mount_point);
    // Volumes that IsPlayerVolume accepts get no entry but stay in the mask.
    if (IsPlayerVolume(root)) continue;
    DriveEntry d;
    d.kind = DriveEntry::Kind::kDrive;
    d.volume = v.volume;
    d.kind_text = DriveKindText(v.volume);
    d.root = root;
    d.drive_text = "(" + v.mount.mount_point + ")";
    // Network volumes skip the label lookup and fall back to their device text. Example: /dev/sdb1
    // on /media/usb, classed removable and without a label, shows "Removable Disk (/media/usb)".
    d.label = v.volume == VolumeClass::kNetwork ? std::string() : LabelOf(v.mount.device);
    if (d.label.empty()) d.label = DefaultLabel(v.volume, v.mount);
    d.display_name = d.label + " " + d.drive_text;
    // Without sizes, total_size and free_space stay 0.
    if (with_sizes) Sizes(root, d.total_size, d.free_space);
    entries_.push_back(std::move(d));
  }

  DriveEntry network;
  network.kind = DriveEntry::Kind::kNetwork;
  network.kind_text = "Network Root";
  network.display_name = std::string(browser_text::kNetwork);
  entries_.push_back(network);
}

std::vector<DriveEntry> DriveTable::Drives() const {
  std::vector<DriveEntry> drives;
  for (const DriveEntry& e : entries_) {
    if (e.kind == DriveEntry::Kind::kDrive) drives.push_back(e);
  }
  return drives;
}

const DriveEntry* DriveTable::DriveOf(const std::string& path) const {
  const DriveEntry* best = nullptr;
  std::string p = WithSlash(path);
  for (const DriveEntry& e : entries_) {
    // Matching is by text prefix against roots ending in '/', after path is given a trailing '/':
    // for "/media/usb" with roots "/" and "/media/usb/", both match and the longer one wins, while
    // "/media/usbx" matches only "/".
    if (e.kind != DriveEntry::Kind::kDrive || p.compare(0, e.root.size(), e.root) != 0) continue;
    if (!best || e.root.size() > best->root.size()) best = &e;
  }
  return best;
}

// Network drives from the last Refresh come first, in table order, then each folder under
// gvfs_folder, sorted by name; a missing gvfs folder adds nothing.
std::vector<NetworkPlace> DriveTable::NetworkPlaces() const {
  std::vector<NetworkPlace> places;
  for (const DriveEntry& e : entries_) {
    if (e.kind == DriveEntry::Kind::kDrive && e.volume == VolumeClass::kNetwork) {
      places.push_back({e.label + " " + e.drive_text, e.root});
    }
  }
  if (DIR* dir = ::opendir(sources_.gvfs_folder.c_str())) {
    std::vector<NetworkPlace> mounted;
    while (dirent* e = ::readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::string path = sources_.gvfs_folder + "/" + e->d_name;
      // Entries that are not folders after following links are left out.
      if (IsDirectory(path)) mounted.push_back({e->d_name, WithSlash(path)});
    }
    ::closedir(dir);
    std::sort(mounted.begin(), mounted.end(), [](auto& a, auto& b) { return a.name < b.name; });
    places.insert(places.end(), mounted.begin(), mounted.end());
  }
  return places;
}

// A failing statvfs also counts as not ready.
bool DriveReady(const std::string& path) {
  struct statvfs vfs;
  return ::statvfs(path.c_str(), &vfs) == 0 && vfs.f_blocks != 0;
}

}  // namespace zef
