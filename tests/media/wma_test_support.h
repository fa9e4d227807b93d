// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the WMA tests: fixture copies, the header of a file, ffprobe.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "media/asf_header.h"
#include "media/wma_value.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace zef {

// Failures show a value as its type number and bytes.
inline void PrintTo(const WmaValue& v, std::ostream* os) {
  *os << "type " << static_cast<int>(v.type) << " [";
  for (size_t i = 0; i < v.bytes.size() && i < 64; ++i) *os << (i ? " " : "") << int{v.bytes[i]};
  *os << (v.bytes.size() > 64 ? " ...]" : "]");
}

}  // namespace zef

namespace zef::test {

using Bytes = std::vector<uint8_t>;

inline std::string WmaFixture(const std::string& name) { return Fixture("wma/" + name); }

inline Bytes ReadBytes(const std::string& path) { return ReadFileBytes(path); }

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The header object of a WMA file's bytes (empty when there is none).
inline Bytes HeaderOf(const Bytes& file) {
  std::optional<uint64_t> size = AsfHeader::HeaderSize(file);
  if (!size || *size > file.size()) return {};
  return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(*size));
}
// Everything after the header object: the audio, which no attribute write
// may touch.
inline Bytes AudioOf(const Bytes& file) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(HeaderOf(file).size()), file.end());
}

inline bool HaveFfprobe() { return std::system("ffprobe -version >/dev/null 2>&1") == 0; }

// ffprobe's format duration and title of a file, as "duration=...|title=...";
// "failed" when ffprobe cannot read it.
inline std::string Ffprobe(const std::string& path) {
  std::string cmd =
      "ffprobe -v error -show_entries format=duration:format_tags=title -of "
      "default=noprint_wrappers=1 '" +
      path + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return "failed";
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  if (::pclose(p) != 0) return "failed: " + out;
  std::string joined;
  for (char c : out) joined += c == '\n' ? '|' : c;
  return joined;
}

// Copies fixtures into a fresh folder and loads a catalogue in which
// MODEL1 (version 1.2) has no WM DRM support and MODEL2 (0.9) has it.
class WmaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\nWmDrm=0\n"
                                      "[MODEL2]\nName=MODEL2\nHiVersion=0\nLoVersion=9\nWmDrm=1\n")),
              2);
  }
  void TearDown() override { FreeCatalogue(); }

  std::string Copy(const std::string& fixture, const std::string& as = "") {
    return CopyFixture(dir, "wma/" + fixture, as);
  }

  TempDir dir;
};

}  // namespace zef::test
