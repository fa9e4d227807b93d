// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zef::test {

// What a decoder sees in an Ogg Vorbis file: every link's comments and the
// decoded samples of the whole file.
struct OggContent {
  bool opened = false;
  int links = 0;
  std::vector<std::vector<std::string>> comments;
  std::vector<char> pcm;
};

inline OggContent ReadOgg(const std::string& path) {
  OggContent c;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return c;
  c.opened = true;
  c.links = static_cast<int>(ov_streams(&vf));
  for (int i = 0; i < c.links; ++i) {
    std::vector<std::string> list;
    vorbis_comment* vc = ov_comment(&vf, i);
    for (int k = 0; vc != nullptr && k < vc->comments; ++k) {
      list.emplace_back(vc->user_comments[k], static_cast<size_t>(vc->comment_lengths[k]));
    }
    c.comments.push_back(list);
  }
  char buf[4096];
  int section = 0;
  long n;
  while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) c.pcm.insert(c.pcm.end(), buf, buf + n);
  ov_clear(&vf);
  return c;
}

// ogginfo's findings, when vorbis-tools is installed: the lines that report
// errors (warnings are not counted). nullopt-like "skipped" when missing.
inline bool HaveOgginfo() { return std::system("command -v ogginfo >/dev/null 2>&1") == 0; }

inline std::string OgginfoErrors(const std::string& path) {
  std::string out;
  FILE* p = popen(("ogginfo '" + path + "' 2>&1").c_str(), "r");
  if (p == nullptr) return "cannot run ogginfo";
  char line[1024];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    if (std::string(line).find("ERROR") != std::string::npos) out += line;
  }
  pclose(p);
  return out;
}

}  // namespace zef::test
