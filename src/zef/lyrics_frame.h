// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "media/id3v2_tag.h"

namespace zef {

// The ID3v2 lyrics frame that carries a ZEF block in an MP3 file.

// The lyrics frame carrying `block`:
//   0..3 "USLT"   4..7 data size = block size + 6 (syncsafe in version 4 tags)
//   8..9 flags 0   10 text encoding 0   11..13 language: three zero bytes
//   14..15 content descriptor ")" and its terminating zero   16.. the block
inline constexpr size_t kLyricsFrameHead = 16;
std::vector<uint8_t> MakeLyricsFrame(std::span<const uint8_t> block, uint8_t major = 3);

// Whether `frame` of `area` is a lyrics frame that holds a ZEF block: a
// "USLT" frame whose data begins as MakeLyricsFrame lays it out (text
// encoding 0, any language, content descriptor ")") and whose block is at
// least a block header long and opens with "[". Lyrics of other programs
// are USLT frames too; they are not ours to remove.
bool HoldsZefBlock(std::span<const uint8_t> area, const Id3v2Frame& frame);

// The block of the first lyrics frame of `area` that holds a ZEF block:
// the frame's data after its 6-byte head. nullopt when there is none.
std::optional<std::span<const uint8_t>> FindLyricsBlock(std::span<const uint8_t> area,
                                                        const Id3v2Header& header);
// The languages of the lyrics frames of `area` that hold no ZEF block.
std::vector<std::string> OtherLyrics(std::span<const uint8_t> area, const Id3v2Header& header);

}  // namespace zef
