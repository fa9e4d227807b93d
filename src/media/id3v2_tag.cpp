// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/id3v2_tag.h"

#include <cctype>

namespace zef {

std::optional<Id3v2Header> Id3v2Header::Parse(std::span<const uint8_t> b) {
  if (b.size() < kId3HeaderSize || b[0] != 'I' || b[1] != 'D' || b[2] != '3') return std::nullopt;
  Id3v2Header h;
  h.major = b[3];
  h.revision = b[4];
  h.flags = b[5];
  // High bits are not masked, unlike ReadSyncsafe: bytes 00 00 02 01 give 2·128 + 1 = 257, but a
  // byte above 0x7F adds its top bit too.
  h.size = (uint32_t{b[6]} << 21) + (uint32_t{b[7]} << 14) + (uint32_t{b[8]} << 7) + uint32_t{b[9]};
  return h;
}

uint32_t Id3v2TagSize(std::span<const uint8_t> header) {
  std::optional<Id3v2Header> h = Id3v2Header::Parse(header);
  return h ? h->size : 0;
}

// Each byte keeps 7 bits, so value 257 is written 00 00 02 01; bits above the lowest 28 are
// dropped.
void PutSyncsafe(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>((value >> 21) & 0x7F);
  p[1] = static_cast<uint8_t>((value >> 14) & 0x7F);
  p[2] = static_cast<uint8_t>((value >> 7) & 0x7F);
  p[3] = static_cast<uint8_t>(value & 0x7F);
}

uint32_t ReadSyncsafe(const uint8_t* p) {
  return ((p[0] & 0x7Fu) << 21) | ((p[1] & 0x7Fu) << 14) | ((p[2] & 0x7Fu) << 7) | (p[3] & 0x7Fu);
}

Id3v2FrameWalk WalkFrames(std::span<const uint8_t> area, const Id3v2Header& header) {
  Id3v2FrameWalk walk;
  size_t at = 0;
  if (header.HasExtendedHeader()) {
    if (area.size() < 4) {
      walk.broken = true;
      return walk;
    }
    // Version 4 counts the size field itself, version 3 does not.
    uint64_t ext = header.major == 4 ? ReadSyncsafe(area.data())
                                     : 4 + ((uint64_t{area[0]} << 24) | (uint64_t{area[1]} << 16) |
                                            (uint64_t{area[2]} << 8) | area[3]);
    // Below 4 the header cannot even cover its own size field; past the area the frames' start
    // would be unknown.
    if (ext < 4 || ext > area.size()) {
      walk.broken = true;
      walk.bad_extended_header = true;
      return walk;
    }
    at = static_cast<size_t>(ext);
  }
  walk.frames_start = at;
  // at never passes area.size(): the extended header and each frame are checked to fit before at
  // moves, so this subtraction cannot wrap.
  while (area.size() - at >= kId3FrameHeaderSize) {
    const uint8_t* f = area.data() + at;
    if (f[0] == 0 || f[1] == 0 || f[2] == 0 || f[3] == 0) break;  // padding
    uint64_t data = header.SyncsafeFrameSizes()
                        ? ReadSyncsafe(f + 4)
                        : (uint64_t{f[4]} << 24) | (uint64_t{f[5]} << 16) | (uint64_t{f[6]} << 8) | f[7];
    // Example: area 100, at 80, data 15 exceeds the 10 bytes left, so the walk ends broken with
    // end 80.
    if (data > area.size() - at - kId3FrameHeaderSize) {
      walk.broken = true;
      break;
    }
    Id3v2Frame frame;
    frame.offset = at;
    // Fits size_t since data was just bounded by the area.
    frame.size = kId3FrameHeaderSize + static_cast<size_t>(data);
    for (int i = 0; i < 4; ++i) frame.id[static_cast<size_t>(i)] = static_cast<char>(f[i]);
    walk.frames.push_back(frame);
    at += frame.size;
  }
  walk.end = at;
  return walk;
}

std::string LyricsLanguage(std::span<const uint8_t> area, const Id3v2Frame& frame) {
  // The data must hold at least an encoding byte and three language bytes, and the frame must lie
  // inside the area.
  if (frame.size < kId3FrameHeaderSize + 4 || frame.offset + frame.size > area.size()) return "no language";
  // Skips the frame header and the text encoding byte to reach the three language bytes.
  const uint8_t* lang = area.data() + frame.offset + kId3FrameHeaderSize + 1;
  std::string text;
  for (int i = 0; i < 3; ++i) {
    const char c = static_cast<char>(lang[i]);
    if (!std::isalpha(static_cast<unsigned char>(c))) return "no language";
    text += c;
  }
  return text;
}

}  // namespace zef
