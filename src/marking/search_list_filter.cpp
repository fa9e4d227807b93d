// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/search_list_filter.h"

#include <cstdio>

#include "media/file_classification.h"
#include "media/music_format.h"
#include "media/wma_protection.h"

namespace zef {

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
    std::snprintf(line, sizeof line, "Found : %d Files are protected by DRM solution.\r\n",
                  out.protected_files);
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
