// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "media/id3v2_tag.h"

namespace zef {

// An ID3v2 tag that cannot be rewritten frame by frame (version 2.2, or
// unsynchronised as a whole), read by the tag library and rendered again
// as version 2.3, in memory. Version 2.2's three-letter frames become their
// 2.3 counterparts (pictures and comments included) with the meaning they
// had; frames that have no 2.3 form are left out and listed.
struct Id3v2Upgrade {
  bool ok = false;
  // Why the tag cannot be read whole (a frame that runs past the tag, an
  // empty frame, bytes that are no frame, a compressed 2.2 tag); the tag is
  // then not upgraded.
  std::string problem;
  // What the tag was: "2.2", "2.2, unsynchronised", "2.3, unsynchronised".
  std::string from;
  // The version 2.3 frame area, without padding.
  std::vector<uint8_t> area;
  // The identifiers of the old tag's frames that version 2.3 cannot hold.
  std::vector<std::string> dropped;
  // Lyrics frames of the old tag that held a ZEF block: they are left out
  // of `area` (the library would cut a block at its first zero byte).
  int zef_frames = 0;
};

// Upgrades the tag whose 10-byte header is `header` and whose frame area
// (the `header.size` bytes after it) is `area`. Any version from 2 to 4 is
// taken; a tag this program can rewrite as it stands needs no upgrade, but
// is upgraded all the same when asked.
Id3v2Upgrade UpgradeTag(const Id3v2Header& header, std::span<const uint8_t> area);

// The frame area of a version 2.3 tag that is unsynchronised as a whole,
// decoded (each 0xFF 0x00 back to 0xFF); other tags' areas as they are.
// For readers that look for the lyrics frame.
std::vector<uint8_t> ReadableArea(const Id3v2Header& header, std::span<const uint8_t> area);

}  // namespace zef
