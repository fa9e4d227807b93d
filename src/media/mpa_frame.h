// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace zef {

// One MPEG audio frame: its parsed 32-bit header and where it lies in the
// file. The header word, most significant bit first:
//   11 sync bits (all set)
//    2 version: 00 MPEG 2.5, 01 reserved, 10 MPEG 2, 11 MPEG 1
//    2 layer: 00 reserved, 01 Layer III, 10 Layer II, 11 Layer I
//    1 protection: 0 = a CRC follows the header
//    4 bit rate index (0 free format, 15 bad)
//    2 sample rate index (3 reserved)
//    1 padding   1 private   2 channel mode   2 mode extension
//    1 copyright 1 original  2 emphasis (2 reserved)
struct MpaFrame {
  enum class Version { kMpeg1, kMpeg2, kMpeg25 };
  enum class ChannelMode { kStereo = 0, kJointStereo = 1, kDualChannel = 2, kMono = 3 };
  // What Parse makes of a header word.
  enum ParseResult {
    kValid = 0,
    kNoSync = 1,
    kFreeFormat = 2,  // bit rate index 0: the frame length cannot be known
    kInvalid = 3,     // a reserved version, layer, sample rate or emphasis, or bit rate index 15
  };

  Version version = Version::kMpeg1;
  int layer = 3;  // 1, 2 or 3
  bool crc = false;
  int bit_rate = 0;      // bit/s
  int sample_rate = 0;   // Hz
  int padding_size = 0;  // bytes: one slot when the padding bit is set
  int length = 0;        // bytes, padding included
  int samples_per_frame = 0;
  ChannelMode channel_mode = ChannelMode::kStereo;
  int mode_extension = 0;
  bool private_bit = false;
  bool copyright = false;
  bool original = false;
  int emphasis = 0;
  int64_t offset = 0;  // in the file
  // The measured distance to the next frame (the length give or take up to
  // three bytes); 0 when no frame follows because the stream ends.
  int64_t distance = 0;

  // Fills `frame`'s header fields from `word` when the result is kValid;
  // otherwise leaves it as it was.
  static ParseResult Parse(uint32_t word, MpaFrame& frame);
  static uint32_t Word(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  }

  bool IsMpeg1() const { return version == Version::kMpeg1; }
  bool IsMono() const { return channel_mode == ChannelMode::kMono; }
  // The side information size that follows the header (and CRC), by
  // version and channel mode, whatever the layer: 32 or 17 bytes for MPEG 1
  // stereo or mono, 17 or 9 for MPEG 2 and 2.5. A Xing or Info header sits
  // right after it.
  int SideInfoSize() const;

  // The tables of the MPEG audio standard. `mpeg1` chooses the MPEG 1 bit
  // rates over those of MPEG 2 and 2.5; `layer` is 1 to 3. Out-of-range
  // indexes, free format (0) and bad (15) give 0.
  static int BitRateKbps(bool mpeg1, int layer, int index);
  // 44100, 48000, 32000 for MPEG 1, halved for MPEG 2, quartered for MPEG 2.5;
  // 0 for index 3.
  static int SampleRate(Version version, int index);
  static int SamplesPerFrame(Version version, int layer);
};

}  // namespace zef
