// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace zef::browser_text {

// The browser's own messages and labels. Line breaks are "\r\n", as in the
// rest of the program's message texts; the message box shows them as one.

// Tree and drive table.
inline constexpr std::string_view kDesktop = "Desktop";
// kComputer and kNetwork become the display names of the computer entry that DriveTable::Refresh
// puts second and the network entry it puts last, after kDesktop first.
inline constexpr std::string_view kComputer = "Computer";
inline constexpr std::string_view kNetwork = "Network";
inline constexpr std::string_view kDriveNotFound = "%s drive is not found.";
// The %s after the line break takes the problem's own text.
inline constexpr std::string_view kInternalProblem = "Your PC occurs a following problem: \r\n%s";
inline constexpr std::string_view kInsertTreeItemFailed = "FAILED TO INSERT A TREE ITEM.";
inline constexpr std::string_view kDeleteTreeItemFailed = "FAILED TO DELETE A TREE ITEM.";
inline constexpr std::string_view kRenameTreeItemFailed = "FAILED TO RENAME A TREE ITEM.";

// New folders.
inline constexpr std::string_view kNewFolderRefused = "Failed to create a new folder.";
// The %s takes the new item's name; the three texts after it name a likely cause for a removable,
// a network and an optical drive.
inline constexpr std::string_view kCreateFailed = "Failed to create '%s'.";
inline constexpr std::string_view kCreateFailedRemovable =
    "Check if the drive is valid, or if there is a file with the same name.";
inline constexpr std::string_view kCreateFailedNetwork =
    "Check if the network drive is valid, or if there is a file with the same name.";
inline constexpr std::string_view kCreateFailedOptical = "This disk is read-only.";

// Music list columns and status bar.
inline constexpr std::string_view kColumnName = "Name";
inline constexpr std::string_view kColumnType = "Type";
inline constexpr std::string_view kColumnDiskSize = "Disk Size";
inline constexpr std::string_view kColumnFreeSpace = "Free Space";
inline constexpr std::string_view kColumnMarking = "Marking";
inline constexpr std::string_view kColumnSize = "Size";
inline constexpr std::string_view kColumnTime = "Time";
inline constexpr std::string_view kBitrate = "Bitrate";
inline constexpr std::string_view kSinger = "Singer";
inline constexpr std::string_view kSong = "Song";
inline constexpr std::string_view kVbrFile = "VBR File";
inline constexpr std::string_view kEmptyTag = "Empty Tag!";
// The %d in these two status texts takes a count.
inline constexpr std::string_view kMusicFiles = "%d Music files";
inline constexpr std::string_view kMarkedFiles = "%d Marked files";
// Two %s: the folder's path, then, on its own line, the reason it could not be read.
inline constexpr std::string_view kFolderUnreadable = "The folder '%s' cannot be read:\r\n%s";

// Drag and drop.
inline constexpr std::string_view kCopy = "copy";
inline constexpr std::string_view kMove = "move";
// TargetText appends this word after the target's name unless the target is a volume's root.
inline constexpr std::string_view kFolderWord = "folder";
// DecideDrop fills this in order with the operation word, the number of dragged rows as text, and
// the target text.
inline constexpr std::string_view kItemsQuestion = "Do you want to %s. %d item(s) to %s ?";
// DecideDrop fills this with the operation word, the dragged folder's last path component, and the
// target's last component.
inline constexpr std::string_view kFolderQuestion = "Do you want to %s.  %s folder to %s folder?";
// The %s takes the last path component of the dragged row that is itself the target.
inline constexpr std::string_view kItemIsDestination = "%s Item and the destination folder are same.";
// When rows are dropped on the tree item of the folder they are listed from, DecideDrop appends a
// space and the first row's last component to kSameFolder or kSameFile; kSameFolder also stands
// alone for tree folder drops.
inline constexpr std::string_view kSameFolder =
    "Cannot move item. Destination folder and original folder are same.";
inline constexpr std::string_view kSameFile =
    "Cannot move item. Original file and destination file are same.";
// DecideDrop and DecideExternalDrop give this when a dragged folder is the target or holds it.
inline constexpr std::string_view kIntoSubfolder =
    "Cannot move item. Destination folder is subfolder of original folder";
// DecideExternalDrop joins this and the next text with a line break when the drop target is not an
// existing folder.
inline constexpr std::string_view kCopyFailed = "Failed to copy the file.";
inline constexpr std::string_view kInvalidDirectory = "This directory is invalid.";

// Deleting.
inline constexpr std::string_view kDriveCannotBeCopied = "The drive cannot be copied.";
inline constexpr std::string_view kNoSelectedFile = "There is no selected file.";
inline constexpr std::string_view kDeleteFolderFailed = "Failed to delete the folder(s).";
// DeleteQuestion takes the One texts for a single name (the %s takes the name) and the Many texts
// otherwise (the %d takes the count as text); to_trash chooses Trash or delete.
inline constexpr std::string_view kTrashOne = "Do you want to move '%s' to the Trash?";
inline constexpr std::string_view kTrashMany = "Do you want to move these %d items to the Trash?";
inline constexpr std::string_view kDeleteOne =
    "Do you want to delete '%s' permanently?\r\nIt cannot be brought back.";
inline constexpr std::string_view kDeleteMany =
    "Do you want to delete these %d items permanently?\r\nThey cannot be brought back.";
// These offer permanent deletion when the Trash refuses; %s takes a name, %d a count.
inline constexpr std::string_view kTrashRefused =
    "'%s' cannot be moved to the Trash of its volume.\r\nDo you want to delete it permanently?";
inline constexpr std::string_view kTrashRefusedMany =
    "%d items cannot be moved to the Trash of their volume.\r\nDo you want to delete them permanently?";
inline constexpr std::string_view kDriveCannotBeDeleted = "A drive cannot be deleted.";

// Renaming.
inline constexpr std::string_view kInvalidFileName = "The following letters are not valid to file name.";
inline constexpr std::string_view kInvalidFolderName = "The following letters are not valid to folder name.";
// kEmptyFileName and kEmptyFolderName answer a name that is empty.
inline constexpr std::string_view kEmptyFileName = "Type valid file name.";
inline constexpr std::string_view kEmptyFolderName = "Specify a valid folder name.";
inline constexpr std::string_view kRenameFailed =
    "'%s' Failed to rename the file:\r\nA file or folder with the same name already exists or it is "
    "prohibited to rename. Specify a different name.";

}  // namespace zef::browser_text
