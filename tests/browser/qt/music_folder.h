// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"

namespace zef::test {

// Fills `dir` with a small music folder made of the test fixtures: two
// sub-folders, a hidden one, MP3 (plain, tagged, VBR, DRM, one marked for
// MODEL1), OGG and WMA files, and a text file the list leaves out. Loads
// the program's player catalogue (the marked file needs it).
inline void MakeMusicFolder(const std::string& dir) {
  namespace fs = std::filesystem;
  const std::string data = ZEF_TEST_DATA;
  LoadCatalogue(std::string(ZEF_BIN_DIR) + "/PlayerInfos.ini");
  for (const char* sub : {"Albums/Morning", "Live Recordings", ".cache"})
    fs::create_directories(dir + "/" + sub);
  struct Copy {
    const char* from;
    const char* to;
  } copies[] = {
      {"wma/tagged.wma", "Morning Song.wma"},
      {"mp3/id3v1.mp3", "Padded Title.mp3"},
      {"mp3/mpeg1-vbr-xing.mp3", "Chirp.mp3"},
      {"ogg/plain.ogg", "Rain.ogg"},
      {"mp3/drm-wrapper.mp3", "Protected.mp3"},
      {"mp3/id3v2.mp3", "Marked Song.mp3"},
      {"mp3/mpeg1-cbr-stereo.mp3", "Albums/Morning/Track 01.mp3"},
  };
  for (const Copy& c : copies) {
    fs::copy_file(data + "/" + c.from, dir + "/" + c.to, fs::copy_options::overwrite_existing);
  }
  std::ofstream(dir + "/notes.txt") << "not music";
  StderrMessageSink sink;
  if (!MarkFromText(dir + "/Marked Song.mp3", "[00:00:50]Hello\r\n[00:01:00]world", "", sink)) {
    throw std::runtime_error("the fixture folder's marked song could not be marked");
  }
}

}  // namespace zef::test
