// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_classification.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "lyrics/model_catalogue.h"
#include "media/file_info.h"
#include "media/music_format.h"
#include "media/ogg_info.h"
#include "media/wma_protection.h"
#include "platform/ascii_text.h"
#include "platform/file_identity.h"
#include "zef/block_decoder.h"
#include "zef/mp3_lyrics.h"
#include "zef/wma_lyrics.h"

namespace zef {

int CheckMp3Protection(const std::string& path) {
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

int CheckMarkable(const std::string& path) {
  const MusicFormat format = MusicFormatOf(path);
  if (format == MusicFormat::kNoExtension || format == MusicFormat::kOther) return -1;
  // A folder, FIFO or device of that name is no file to mark (and opening
  // a FIFO would block).
  if (!IsRegularFile(path)) return 0;
  std::ifstream in(path, std::ios::binary);
  return in ? 1 : 0;
}

int CheckBlockVersion(const std::string& path) {
  std::vector<uint8_t> block;
  switch (MusicFormatOf(path, ExtensionMatch::kWhole)) {
    case MusicFormat::kNoExtension:
      return 1;
    case MusicFormat::kOgg: {
      FileInfo info;
      ReadOggInfo(path, info);
      return info.marking_state;
    }
    case MusicFormat::kWma:
      if (!ReadLyricsBlockWma(path, block)) return kStateNoBlock;
      break;
    case MusicFormat::kMp3: {
      Mp3TagBlock found = ReadMp3Block(path);
      if (found.state != 0) return found.state;
      block = std::move(found.block);
      break;
    }
    default:
      return 4;
  }
  return BlockMarkingState(block, BlockForm::kPlain, Catalogue());
}

SearchListFilter FilterSearchList(const std::vector<ListedFile>& files, bool vbr_supported,
                                  bool wm_drm_supported) {
  SearchListFilter out;
  for (const ListedFile& f : files) {
    if (f.marking_text.empty()) continue;  // a folder
    if (f.time_text.find("VBR") != std::string::npos && !vbr_supported) {
      ++out.vbr;
      continue;
    }
    const MusicFormat format = MusicFormatOf(f.path);
    if (format == MusicFormat::kMp3 && CheckMp3Protection(f.path) == kClassMp3Drm) {
      ++out.protected_files;
      continue;
    }
    if (format == MusicFormat::kWma) {
      int code = CheckWmaProtection(f.path);
      if (code == kClassWmaDrm) {
        if (!wm_drm_supported) ++out.protected_files;
        continue;
      }
      if (code != kClassOk) {
        ++out.broken;
        continue;
      }
    }
    out.accepted.push_back(f);
  }
  char line[96];
  if (out.vbr != 0) {
    std::snprintf(line, sizeof line, "Found : %d Files are VBR files.\r\n", out.vbr);
    out.message += line;
  }
  if (out.protected_files != 0) {
    std::snprintf(line, sizeof line, "Found : %d Files are protected by DRM solution.\r\n", out.protected_files);
    out.message += line;
  }
  if (out.broken != 0) {
    std::snprintf(line, sizeof line, "Found : %d Files are broken.\r\n", out.broken);
    out.message += line;
  }
  if (!out.message.empty()) {
    std::snprintf(line, sizeof line, "\r\nYou can't search lyrics for %d files.",
                  out.vbr + out.protected_files + out.broken);
    out.message += line;
  }
  return out;
}

std::string CheckSingleFileForSearch(const ListedFile* file, bool vbr_supported, bool wm_drm_supported) {
  if (file == nullptr) return "There is no music file. Please select the music file.";
  const char* drm = "Sorry, You can't input lyrics, because of DRM protection.";
  const MusicFormat format = MusicFormatOf(file->path);
  if (format == MusicFormat::kMp3 && CheckMp3Protection(file->path) == kClassMp3Drm) return drm;
  if (format == MusicFormat::kWma) {
    int code = CheckWmaProtection(file->path);
    if (code == kClassWmaDrm && !wm_drm_supported) return drm;
    if (code != kClassOk && code != kClassWmaDrm) return "This file may be broken.";
  }
  if (file->time_text.find("VBR") != std::string::npos && !vbr_supported) return "VBR file is not supported.";
  return "";
}

}  // namespace zef
