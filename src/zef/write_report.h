// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zef {

// What a lyrics write or removal found and did beyond its result code, for
// the caller to tell the user (the writers show nothing themselves).
struct WriteReport {
  // Why the file was refused or the write failed, in words, when the code
  // alone does not say it (a damaged tag or page, several streams in one
  // Ogg file, the reason a step of the write failed). Empty otherwise.
  std::string problem;
  // Lyrics that were not a ZEF block and were replaced by the new block:
  // the language of each such ID3v2 lyrics frame ("eng"), or "WM/Lyrics".
  std::vector<std::string> replaced_lyrics;
  // The ID3v2 tag was rewritten as version 2.3: what it was before
  // ("2.2", "2.3, unsynchronised"); empty when it was not upgraded.
  std::string upgraded_from;
  // Frames of an upgraded tag that version 2.3 cannot hold and that were
  // left out, by their identifiers.
  std::vector<std::string> dropped_frames;
  // The block the encoding writers made and wrote (or tried to).
  std::vector<uint8_t> block;
};

}  // namespace zef
