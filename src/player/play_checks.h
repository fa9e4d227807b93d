// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

struct FileInfo;

// The checks Play makes before it opens a file, by the file's extension:
// WMA files under DRM ("Sorry, You can't play this file, because of DRM
// protection.") or whose header cannot be read ("This file may be broken."),
// MP3 files with a DRM wrapper or that cannot be opened. Returns the message
// that stops playing, or an empty text.
std::string PlayProtectionMessage(const std::string& path);

// True when `info` (the file information record) names the player model of
// a lyrics block, and that model is not the current one: such a file is not
// played.
bool MarkedForOtherModel(const FileInfo& info);

// True when `path` is an OGG file that begins with an ID3v2 tag: the one tag
// the player can offer to delete after the file failed to play.
bool HasRemovableId3v2(const std::string& path);

// True when the file can be opened for reading.
bool IsReadableFile(const std::string& path);

}  // namespace zef
