// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/play_checks.h"

#include <cstring>
#include <fstream>

#include "lyrics/model_catalogue.h"
#include "media/file_classification.h"
#include "media/music_format.h"
#include "media/wma_protection.h"
#include "player/player_messages.h"
#include "zef/file_info.h"

namespace zef {

std::string PlayProtectionMessage(const std::string& path) {
  const MusicFormat format = MusicFormatOf(path);
  if (format == MusicFormat::kWma) {
    // Every WMA class other than OK or DRM counts as broken, and a WMA file is also checked for
    // the MP3 DRM wrapper.
    int t = CheckWmaProtection(path);
    if (t == kClassWmaDrm || CheckMp3Protection(path) == kClassMp3Drm) return kMsgDrmProtected;
    if (t != kClassOk) return kMsgMayBeBroken;
  } else if (format == MusicFormat::kMp3) {
    int t = CheckMp3Protection(path);
    if (t == kClassMp3Drm) return kMsgDrmProtected;
    if (t != kClassOk) return kMsgMp3Unplayable;
  }
  // Formats other than WMA and MP3 are not checked here.
  return {};
}

bool MarkedForOtherModel(const FileInfo& info) {
  // The record keeps at most 15 characters of the name.
  std::string name(info.model_name, strnlen(info.model_name, sizeof info.model_name - 1));
  return !name.empty() && name != CurrentModelParams().name.substr(0, sizeof info.model_name - 1);
}

bool HasRemovableId3v2(const std::string& path) {
  if (MusicFormatOf(path) != MusicFormat::kOgg) return false;
  std::ifstream in(path, std::ios::binary);
  char head[3] = {};
  // Only the first three bytes are read, so a shorter file gives false.
  return in.read(head, sizeof head) && std::memcmp(head, "ID3", 3) == 0;
}

bool IsReadableFile(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

}  // namespace zef
