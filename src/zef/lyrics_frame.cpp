// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/lyrics_frame.h"

#include "zef/block_encoder.h"

namespace zef {

std::vector<uint8_t> MakeLyricsFrame(std::span<const uint8_t> block, uint8_t major) {
  // The zero fill leaves the flags, the text encoding, the language and the descriptor's
  // terminator at zero. Only the identifier, the size and ")" are set.
  std::vector<uint8_t> frame(kLyricsFrameHead + block.size(), 0);
  // The six head bytes after the 10-byte frame header are counted in the size. Example: a 100-byte
  // block gives 106, in a 116-byte frame.
  const uint32_t data = static_cast<uint32_t>(block.size() + 6);
  frame[0] = 'U';
  frame[1] = 'S';
  frame[2] = 'L';
  frame[3] = 'T';
  if (major == 4) {
    PutSyncsafe(&frame[4], data);
  } else {
    frame[4] = static_cast<uint8_t>(data >> 24);
    frame[5] = static_cast<uint8_t>(data >> 16);
    frame[6] = static_cast<uint8_t>(data >> 8);
    frame[7] = static_cast<uint8_t>(data);
  }
  frame[14] = ')';
  std::copy(block.begin(), block.end(), frame.begin() + kLyricsFrameHead);
  return frame;
}

bool HoldsZefBlock(std::span<const uint8_t> area, const Id3v2Frame& frame) {
  // These checks keep the data reads below inside `area`.
  if (!frame.Is("USLT") || frame.size < kLyricsFrameHead + kBlockHeaderSize ||
      frame.offset + frame.size > area.size()) {
    return false;
  }
  const uint8_t* data = area.data() + frame.offset + kId3FrameHeaderSize;
  // Data byte 0 is the encoding and bytes 1 to 3 are the language, which is unchecked. Byte 4 is
  // ")", byte 5 its zero, and byte 6 the block's first byte.
  return data[0] == 0 && data[4] == ')' && data[5] == 0 && data[6] == '[';
}

std::optional<std::span<const uint8_t>> FindLyricsBlock(std::span<const uint8_t> area,
                                                        const Id3v2Header& header) {
  // Tags that CanRewrite refuses give nothing. ReadMp3Block therefore clears the unsynchronisation
  // flag of a decoded 2.3 tag before calling.
  if (!header.CanRewrite()) return std::nullopt;
  for (const Id3v2Frame& f : WalkFrames(area, header).frames) {
    // Only the first matching frame counts. The span points into `area`, so `area` must outlive
    // it.
    if (HoldsZefBlock(area, f)) return area.subspan(f.offset + kLyricsFrameHead, f.size - kLyricsFrameHead);
  }
  return std::nullopt;
}

std::vector<std::string> OtherLyrics(std::span<const uint8_t> area, const Id3v2Header& header) {
  std::vector<std::string> languages;
  if (!header.CanRewrite()) return languages;
  for (const Id3v2Frame& f : WalkFrames(area, header).frames) {
    // Each lyrics frame without a ZEF block adds its language, and duplicates are kept.
    if (f.Is("USLT") && !HoldsZefBlock(area, f)) languages.push_back(LyricsLanguage(area, f));
  }
  return languages;
}

}  // namespace zef
