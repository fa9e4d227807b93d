// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_classification.h"

#include <cstring>
#include <fstream>

#include "media/music_format.h"
#include "platform/file_identity.h"

namespace zef {

ClassResult CheckMp3Protection(const std::string& path) {
  if (!IsRegularFile(path)) return kClassCannotRead;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kClassCannotRead;
  char head[16] = {};
  in.read(head, sizeof head);
  for (const char* marker : {"MaDRM_{", "WizMax_{", "NETSYNC_DRM"}) {
    if (std::memcmp(head, marker, std::strlen(marker)) == 0) return kClassMp3Drm;
  }
  return kClassOk;
}

Markable CheckMarkable(const std::string& path) {
  const MusicFormat format = MusicFormatOf(path);
  if (format == MusicFormat::kNoExtension || format == MusicFormat::kOther) return kNotMusicName;
  // A folder, FIFO or device of that name is no file to mark (and opening
  // a FIFO would block).
  if (!IsRegularFile(path)) return kCannotOpenToRead;
  std::ifstream in(path, std::ios::binary);
  return in ? kMarkable : kCannotOpenToRead;
}

}  // namespace zef
