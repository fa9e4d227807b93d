// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lyrics/model_catalogue.h"

namespace zef::fuzz {

// Readers that take a path read each input from a file in shared memory (a
// temporary folder when there is none). The name carries the process id, so
// that parallel fuzzing jobs do not share a file.
inline std::string WriteInput(const uint8_t* data, size_t size, const char* extension) {
  static const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
  std::string path = folder + "zef-fuzz-" + std::to_string(getpid()) + extension;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) __builtin_trap();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) __builtin_trap();
  std::fclose(f);
  return path;
}

// The program's own catalogue (three models, two width tables), loaded once.
inline ModelCatalogue& FuzzCatalogue() {
  static ModelCatalogue* catalogue = [] {
    auto* c = new ModelCatalogue;
    if (c->Load(ZEF_SOURCE_DIR "/data/PlayerInfos.ini") <= 0) __builtin_trap();
    return c;
  }();
  return *catalogue;
}

// The process-wide catalogue the file readers consult, loaded once.
inline void LoadProgramCatalogue() {
  static const bool loaded = LoadCatalogue(ZEF_SOURCE_DIR "/data/PlayerInfos.ini") > 0;
  if (!loaded) __builtin_trap();
}

}  // namespace zef::fuzz
