// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_classification.h"

#include <cstring>
#include <fstream>

namespace zef {

int CheckMp3Protection(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return kClassCannotRead;
  char head[16] = {};
  in.read(head, sizeof head);
  for (const char* marker : {"MaDRM_{", "WizMax_{", "NETSYNC_DRM"}) {
    if (std::memcmp(head, marker, std::strlen(marker)) == 0) return kClassMp3Drm;
  }
  return kClassOk;
}

}  // namespace zef
