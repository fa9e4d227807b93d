// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zef {

// The texts the media panel shows (string table numbers where they have one).
inline constexpr const char kMsgNoMusicFile[] = "There is no music file. Please select the music file.";  // 374
// Being inline constexpr, each of these arrays is one object shared by every file that includes
// this header, so a text has the same address wherever it is used.
inline constexpr const char kMsgDrmProtected[] = "Sorry, You can't play this file, because of DRM protection.";
inline constexpr const char kMsgMayBeBroken[] = "This file may be broken.";
// The two literals are joined into one text at compile time; the line break in the source adds no
// blank, so the first part carries its own trailing space.
inline constexpr const char kMsgMp3Unplayable[] =
    "Sorry, You can't play this file. This file is currently being used by another application or protected by "
    "DRM solution.";
inline constexpr const char kMsgOtherModel[] = "Marked not available each other selected user model.";
inline constexpr const char kMsgVbrNotSupported[] = "VBR file is not supported.";  // 2012
inline constexpr const char kMsgAskMarkFirst[] = "Cannot find the Lyrics.Do you want to Mark? before play the music";
inline constexpr const char kMsgAbnormal[] = "Cannot play. Music file is abnormal.";
inline constexpr const char kMsgAskDeleteTag[] = "ID3v2 tag may be error. Would you delete tag?";
inline constexpr const char kMsgTagDeleted[] = "ID3v2 tag has deleted, after Marking, Execute 'Preview'.";
inline constexpr const char kMsgNoSoundCard[] = "Not Found Sound Card Driver, Configure Your Sound Card Driver.";

}  // namespace zef
