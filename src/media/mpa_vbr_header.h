// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/mpa_frame.h"

namespace zef {

// The VBR header that an encoder puts into the first frame of a file: a Xing
// header ("Xing", or "Info" for constant bit rate) right after the Layer III
// side information, or a VBRI header 36 bytes after the frame start.
//
// Xing, all numbers big-endian:
//   0 "Xing" or "Info"   4 flags (bit 0 frame count, 1 byte count, 2 TOC,
//   3 scale), then only the fields whose flag is set: frame count (4),
//   byte count (4), TOC (100 one-byte entries), scale (4).
// VBRI:
//   0 "VBRI"  4 version (2)  6 delay (2)  8 quality (2)  10 byte count (4)
//   14 frame count (4)  18 TOC entry count (2)  20 TOC scale (2)
//   22 entry size in bytes (2, 1 to 4)  24 frames per entry (2)  26 TOC
struct MpaVbrHeader {
  enum class Kind { kXing, kVbri };

  Kind kind = Kind::kXing;
  bool info_tag = false;  // a Xing header found as "Info": written for constant bit rate
  uint32_t flags = 0;     // Xing only
  uint32_t frames = 0;
  uint32_t bytes = 0;
  // Xing: 100 entries when the TOC flag is set, else none. VBRI: the entry
  // count + 1 entries, the first 0 and each other one the stored entry times
  // the scale.
  std::vector<uint64_t> toc;
  int32_t quality = -1;  // Xing scale (-1 when absent) or VBRI quality
  // VBRI only.
  int version = 0;
  int delay = 0;
  int table_scale = 0;
  int entry_size = 0;
  int frames_per_entry = 0;
  double bytes_per_second = 0;

  // Offsets of the tags from the frame start.
  static constexpr size_t kVbriOffset = 36;

  // A Xing header whose tag starts `bytes`. nullopt when the tag is not
  // "Xing" or "Info" or the fields its flags announce run past `bytes`.
  // Absent counts stay 0; bytes_per_second is not set.
  static std::optional<MpaVbrHeader> ParseXing(std::span<const uint8_t> bytes);
  // A VBRI header whose tag starts `bytes`; nullopt when the tag is not
  // "VBRI", the entry size is not 1 to 4, or the fields or the TOC run past
  // `bytes`.
  static std::optional<MpaVbrHeader> ParseVbri(std::span<const uint8_t> bytes);

  // The VBR header of `frame`, whose bytes from the frame start to the end
  // of the stream are `bytes`. nullopt when neither tag is there. Throws
  // CMPAException (with `path`) 4 when a tag is there but the header does
  // not parse, 5 when it lacks the frame count or the byte count (or one of
  // them is 0, which leaves no bytes per second). Sets bytes_per_second =
  // bytes / (frames × samples per frame / sample rate).
  static std::optional<MpaVbrHeader> Find(std::span<const uint8_t> bytes, const MpaFrame& frame,
                                          const std::string& path);
};

}  // namespace zef
