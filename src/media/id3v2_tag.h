// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zef {

// The 10-byte ID3v2 tag header:
//   0..2 "ID3"   3 major version   4 revision   5 flags
//   6..9 size of the tag without this header, four 7-bit groups (syncsafe),
//        most significant first
inline constexpr size_t kId3HeaderSize = 10;
inline constexpr size_t kId3FrameHeaderSize = 10;

struct Id3v2Header {
  uint8_t major = 3;
  uint8_t revision = 0;
  uint8_t flags = 0;
  // The size as readers take it: the four bytes shifted by 21, 14, 7 and 0
  // and added up, without masking their high bits.
  uint32_t size = 0;

  // nullopt when `bytes` does not begin with a complete "ID3" header.
  static std::optional<Id3v2Header> Parse(std::span<const uint8_t> bytes);

  bool Unsynchronised() const { return (flags & 0x80) != 0; }
  bool HasExtendedHeader() const { return (flags & 0x40) != 0; }
  bool HasFooter() const { return major == 4 && (flags & 0x10) != 0; }
  // Frame sizes are syncsafe in version 4 tags, plain 32-bit numbers before.
  bool SyncsafeFrameSizes() const { return major == 4; }
  // Whether this program can walk and rewrite the frames: versions 3 and 4
  // without tag-wide unsynchronisation (version 2 frames have another
  // layout, and an unsynchronised tag's bytes are not its frames' bytes).
  bool CanRewrite() const { return (major == 3 || major == 4) && !Unsynchronised(); }
};

// The tag size of a file that starts with `header` (0 when it does not start
// with "ID3").
uint32_t Id3v2TagSize(std::span<const uint8_t> header);

void PutSyncsafe(uint8_t* p, uint32_t value);
uint32_t ReadSyncsafe(const uint8_t* p);

// One frame inside the frame area (the tag without its header): a 10-byte
// header (four-character identifier, size, two flag bytes) and its data.
struct Id3v2Frame {
  size_t offset = 0;  // in the frame area
  size_t size = 0;    // header and data
  std::array<char, 4> id{};
  bool Is(const char (&name)[5]) const {
    return id[0] == name[0] && id[1] == name[1] && id[2] == name[2] && id[3] == name[3];
  }
};

struct Id3v2FrameWalk {
  size_t frames_start = 0;  // after the extended header, when there is one
  std::vector<Id3v2Frame> frames;
  size_t end = 0;  // where the walk stopped
  // The walk stopped at a frame whose size runs past the tag (or an extended
  // header that does): the bytes from `end` on were not understood.
  bool broken = false;
  // The extended header's size runs past the tag: where the frames begin
  // is not known at all (`broken` is set too).
  bool bad_extended_header = false;
};

// Walks the frames of `area` in order. The walk ends at a frame whose
// identifier holds a zero byte (padding), at the end of the area, or at a
// frame whose size would run past it.
Id3v2FrameWalk WalkFrames(std::span<const uint8_t> area, const Id3v2Header& header);

// The language field of a lyrics ("USLT") frame ("eng"); "no language"
// when the three bytes are not letters.
std::string LyricsLanguage(std::span<const uint8_t> area, const Id3v2Frame& frame);

}  // namespace zef
