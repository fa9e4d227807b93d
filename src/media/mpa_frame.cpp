// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_frame.h"

namespace zef {

namespace {

// [MPEG 1 or not][layer - 1][index], kbit/s.
constexpr int kBitRates[2][3][16] = {
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    },
};

constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

}  // namespace

int MpaFrame::BitRateKbps(bool mpeg1, int layer, int index) {
  // Layers outside 1 to 3 are rejected before they index the table; indexes 0 and 15 need no check
  // of their own, since every row holds 0 there.
  if (layer < 1 || layer > 3 || index < 0 || index > 15) return 0;
  // Row 1 holds the MPEG 1 rates and row 0 those of MPEG 2 and 2.5. For example, MPEG 1 Layer III
  // with index 9 gives 128.
  return kBitRates[mpeg1 ? 1 : 0][layer - 1][index];
}

int MpaFrame::SampleRate(Version version, int index) {
  if (index < 0 || index > 2) return 0;
  int rate = kMpeg1SampleRates[index];
  switch (version) {
    case Version::kMpeg1:
      return rate;
    case Version::kMpeg2:
      return rate / 2;
    case Version::kMpeg25:
      return rate / 4;
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}

int MpaFrame::SamplesPerFrame(Version version, int layer) {
  if (layer == 1) return 384;
  if (layer == 3 && version != Version::kMpeg1) return 576;
  return 1152;
}

int MpaFrame::SideInfoSize() const {
  if (IsMpeg1()) return IsMono() ? 17 : 32;
  return IsMono() ? 9 : 17;
}

MpaFrame::ParseResult MpaFrame::Parse(uint32_t word, MpaFrame& frame) {
  // All 11 sync bits must be set.
  if ((word & 0xFFE00000u) != 0xFFE00000u) return kNoSync;
  int version_bits = (word >> 19) & 3;
  int layer_bits = (word >> 17) & 3;
  int bit_rate_index = (word >> 12) & 15;
  int sample_rate_index = (word >> 10) & 3;
  int emphasis = word & 3;
  // Any reserved field, or bit rate index 15, makes the word invalid, and this is checked before
  // free format, so a reserved field wins over index 0.
  if (version_bits == 1 || layer_bits == 0 || bit_rate_index == 15 || sample_rate_index == 3 ||
      emphasis == 2) {
    return kInvalid;
  }
  if (bit_rate_index == 0) return kFreeFormat;

  Version version = version_bits == 3   ? Version::kMpeg1
                    : version_bits == 2 ? Version::kMpeg2
                                        : Version::kMpeg25;
  // Layer bits 3, 2, 1 give layers 1, 2, 3.
  int layer = 4 - layer_bits;
  frame.version = version;
  frame.layer = layer;
  frame.crc = ((word >> 16) & 1) == 0;
  frame.bit_rate = BitRateKbps(version == Version::kMpeg1, layer, bit_rate_index) * 1000;
  frame.sample_rate = SampleRate(version, sample_rate_index);
  frame.samples_per_frame = SamplesPerFrame(version, layer);
  // Layer I counts in 4-byte slots; the length is a whole number of slots.
  int slot = layer == 1 ? 4 : 1;
  int padding = (word >> 9) & 1;
  frame.padding_size = padding * slot;
  // Dividing by 8 and the slot size first keeps the product within int, and multiplying before
  // dividing by the sample rate keeps precision. Neither rate can be 0 here. For example, MPEG 1
  // Layer III at 128000 bit/s and 44100 Hz gives 1152 / 8 = 144, and 144 × 128000 / 44100 = 417
  // bytes, or 418 with padding.
  int slots = frame.samples_per_frame / 8 / slot * frame.bit_rate / frame.sample_rate;
  frame.length = slots * slot + frame.padding_size;
  frame.private_bit = ((word >> 8) & 1) != 0;
  // The two bits map directly onto the enum values 0 to 3.
  frame.channel_mode = static_cast<ChannelMode>((word >> 6) & 3);
  frame.mode_extension = (word >> 4) & 3;
  frame.copyright = ((word >> 3) & 1) != 0;
  frame.original = ((word >> 2) & 1) != 0;
  frame.emphasis = emphasis;
  return kValid;
}

}  // namespace zef
