// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/drive_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "browser/music_list_row.h"
#include "browser/player_detection.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// The table has four lines, and the "garbage" line with too few fields is dropped, which leaves
// three entries. The \040 escape in the second mount point becomes a space, and the trailing slash
// of "/mnt/nas/" is trimmed away.
TEST(MountTable, ReadsFieldsAndUndoesEscapes) {
  auto mounts = ParseMountTable(
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sdb1 /media/anna/MY\\040STICK vfat rw,nosuid 0 0\n"
      "garbage\n"
      "server:/music /mnt/nas/ nfs4 rw 0 0\n");
  ASSERT_EQ(mounts.size(), 3u);
  EXPECT_EQ(mounts[1].mount_point, "/media/anna/MY STICK");
  EXPECT_EQ(mounts[1].fs_type, "vfat");
  EXPECT_EQ(mounts[2].mount_point, "/mnt/nas");
  EXPECT_EQ(mounts[2].device, "server:/music");
}

// Each case pairs a mount entry with the class ClassifyMount must give. The same device sdd counts
// as fixed at /home but as removable under /media, so the mount point can outweigh the removable
// flag. Pseudo file systems, loop images, /boot/efi and the gvfs mount are all hidden.
TEST(MountTable, ClassifiesVolumes) {
  test::TempDir sys;
  // A fake kernel view: sdc is removable, sdd a fixed disk.
  fs::create_directories(sys.Path("sdc"));
  sys.Write("sdc/removable", "1\n");
  fs::create_directories(sys.Path("sdd"));
  sys.Write("sdd/removable", "0\n");
  // DeviceFacts reads the temporary folder instead of the kernel's own tree, so "sdc/removable"
  // and "sdd/removable" are the flags classification sees.
  DeviceFacts facts{sys.Path("")};
  struct Case {
    MountEntry mount;
    VolumeClass expected;
  } cases[] = {
      {{"/dev/sda1", "/", "ext4"}, VolumeClass::kFixed},
      {{"overlay", "/", "overlay"}, VolumeClass::kFixed},  // the root is always a drive
      {{"/dev/sdd", "/home", "ext4"}, VolumeClass::kFixed},
      {{"/dev/sdc", "/mnt/stick", "vfat"}, VolumeClass::kRemovable},
      {{"/dev/sdd", "/media/anna/BACKUP", "ext4"}, VolumeClass::kRemovable},
      {{"/dev/sr0", "/media/cdrom", "iso9660"}, VolumeClass::kOptical},
      {{"server:/music", "/mnt/nas", "nfs4"}, VolumeClass::kNetwork},
      {{"//nas/share", "/mnt/share", "cifs"}, VolumeClass::kNetwork},
      {{"proc", "/proc", "proc"}, VolumeClass::kHidden},
      {{"tmpfs", "/tmp", "tmpfs"}, VolumeClass::kHidden},
      {{"/dev/loop3", "/snap/core/1", "squashfs"}, VolumeClass::kHidden},
      {{"/dev/sda2", "/boot/efi", "vfat"}, VolumeClass::kHidden},
      {{"gvfsd-fuse", "/run/user/1000/gvfs", "fuse.gvfsd-fuse"}, VolumeClass::kHidden},
  };
  // All cases share one assertion, so the streamed mount point and type name the case that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyMount(c.mount, facts), c.expected) << c.mount.mount_point << " " << c.mount.fs_type;
  }
}

// A drive table over a fake mount table whose volumes are folders of a
// temporary tree.
class DriveTableTest : public ::testing::Test {
 protected:
  // Creates three volume folders, plus empty folders for the sysfs and by-label sources. The one
  // gvfs folder created here is what NetworkPlaces reports later. The mount table then lists all
  // three volumes.
  void SetUp() override {
    for (const char* v : {"disk", "player", "stick"}) fs::create_directories(root.Path(v));
    fs::create_directories(root.Path("sys"));
    fs::create_directories(root.Path("labels"));
    fs::create_directories(root.Path("gvfs/smb-share:server=nas,share=music"));
    // The player carries its firmware marker.
    fs::create_directories(root.Path("player/system"));
    // Its contents do not matter. Only the marker file under system/ makes the table leave this
    // volume out.
    root.Write("player/system/FW_QK320.mi4", "firmware");
    WriteMounts({"disk", "player", "stick"});
  }
  // Each call rewrites the whole mounts file: a proc line, which classification hides, then one
  // vfat line per named volume, with a fake device named after it.
  void WriteMounts(std::initializer_list<const char*> volumes) {
    std::string text = "proc /proc proc rw 0 0\n";
    for (const char* v : volumes)
      text += "/dev/fake-" + std::string(v) + " " + root.Path(v) + " vfat rw 0 0\n";
    root.Write("mounts", text);
  }
  // Every source the table reads points into the temporary tree, so the results do not depend on
  // the machine's own mounts.
  DriveTable Table() {
    DriveTable::Sources s;
    s.mounts_file = root.Path("mounts");
    s.labels_folder = root.Path("labels");
    s.gvfs_folder = root.Path("gvfs");
    s.devices.sys_class_block = root.Path("sys");
    return DriveTable(s);
  }
  // Roots keep the trailing slash the table gives them, as the expectations below show.
  std::vector<std::string> Roots(const DriveTable& t) {
    std::vector<std::string> roots;
    for (const DriveEntry& d : t.Drives()) roots.push_back(d.root);
    return roots;
  }
  test::TempDir root;
};

// Only disk and stick of the three mounted volumes appear. The entries are desktop, computer, two
// drives and network, and LastIndex is the network entry's index, 4.
TEST_F(DriveTableTest, LeavesThePlayerOutAndBringsItBackWhenTheMarkerIsGone) {
  DriveTable table = Table();
  table.Refresh(false);
  const auto& e = table.Entries();
  ASSERT_EQ(e.size(), 5u);  // desktop, computer, two drives, network
  EXPECT_EQ(e[0].kind_text, "Desktop");
  EXPECT_EQ(e[1].kind_text, "PC Root");
  EXPECT_EQ(e.back().kind_text, "Network Root");
  EXPECT_EQ(table.LastIndex(), 4);
  EXPECT_EQ(Roots(table), (std::vector<std::string>{root.Path("disk/"), root.Path("stick/")}));
  EXPECT_EQ(e[2].drive_text, "(" + root.Path("disk") + ")");
  EXPECT_EQ(e[2].kind_text, "Fixed Disk");
  // Right after a refresh the mask matches the mounts that refresh saw.
  EXPECT_FALSE(table.MaskChanged());

  // The player leaves and comes back without its marker: the mask changes
  // twice, and the next table shows the volume.
  WriteMounts({"disk", "stick"});
  EXPECT_TRUE(table.MaskChanged());
  table.Refresh(false);
  EXPECT_FALSE(table.MaskChanged());
  // With its marker gone the player is an ordinary drive. Once the mask reports the change, a
  // refresh lists three roots.
  fs::remove(root.Path("player/system/FW_QK320.mi4"));
  WriteMounts({"disk", "player", "stick"});
  EXPECT_TRUE(table.MaskChanged());
  table.Refresh(false);
  EXPECT_EQ(Roots(table).size(), 3u);
}

TEST_F(DriveTableTest, SizesLabelsAndTheDriveList) {
  // Each link in the by-label folder is named after a label, with \x20 for a space, and points at
  // a device. This one names the stick's fake device, so its label reads "MY STICK".
  fs::create_symlink("/dev/fake-stick", root.Path("labels/MY\\x20STICK"));
  DriveTable table = Table();
  // Refresh(true) also reads sizes, which is why total_size is non-zero for the disk folder.
  table.Refresh(true);
  auto drives = table.Drives();
  ASSERT_EQ(drives.size(), 2u);
  EXPECT_GT(drives[0].total_size, 0u);
  EXPECT_EQ(DriveRow(drives[0]).columns[1], "Fixed Disk");
  EXPECT_FALSE(DriveRow(drives[0]).columns[2].empty());
  // The disk has no label link and gets "Local Disk". The first column joins the drive text and
  // the label with one space.
  EXPECT_EQ(drives[0].label, "Local Disk");
  EXPECT_EQ(drives[1].label, "MY STICK");
  EXPECT_EQ(DriveRow(drives[0]).columns[0], drives[0].drive_text + " Local Disk");
  // DriveOf maps a path inside a drive root to that entry. Entries()[3] is the stick, after
  // desktop, computer and disk.
  EXPECT_EQ(table.DriveOf(root.Path("stick/a/b.mp3")), &table.Entries()[3]);
  EXPECT_EQ(table.DriveOf("/nowhere/else"), nullptr);
  EXPECT_TRUE(DriveReady(drives[0].root));
  EXPECT_FALSE(DriveReady(root.Path("gone/")));
  // A refresh with sizes that saw other volumes than the last one without
  // asks for a rebuild.
  WriteMounts({"disk"});
  table.Refresh(false);
  EXPECT_TRUE(table.MaskChanged());
  auto places = table.NetworkPlaces();
  ASSERT_EQ(places.size(), 1u);
  // The place is named after the gvfs folder it comes from.
  EXPECT_EQ(places[0].name, "smb-share:server=nas,share=music");
}

// The marker is found whatever the case of the folder or file name, and with Folder() or Path("")
// alike. A folder with a marker's name does not count.
TEST(PlayerDetection, MarkerFilesInAnyCase) {
  test::TempDir dir;
  EXPECT_FALSE(IsPlayerVolume(dir.Folder()));
  fs::create_directories(dir.Path("SYSTEM"));
  dir.Write("SYSTEM/fw_qk510.MI4", "");
  EXPECT_TRUE(IsPlayerVolume(dir.Path("")));
  fs::remove(dir.Path("SYSTEM/fw_qk510.MI4"));
  fs::create_directories(dir.Path("SYSTEM/FW_QK500.mi4"));  // a folder of that name is no marker
  EXPECT_FALSE(IsPlayerVolume(dir.Folder()));
}

}  // namespace
}  // namespace zef
