// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/file_play_time.h"

#include <climits>

#include "media/media_info.h"
#include "media/mp3_play_time.h"
#include "media/music_format.h"
#include "media/ogg_info.h"
#include "media/wma_attributes.h"

namespace zef {

int FilePlayTime(const std::string& path, MessageSink& sink) {
  // Anything MusicFormatOf reports as neither OGG nor MP3 leaves the switch and is read as WMA
  // below.
  switch (MusicFormatOf(path)) {
    case MusicFormat::kOgg: {
      MediaInfo info;
      return ReadOggTags(path, info) ? info.play_time_cs : 0;
    }
    case MusicFormat::kMp3: {
      int bit_rate = 0;
      // Tag size 0 makes Mp3PlayTime read the ID3v2 size itself; the bit rate it sets is not used
      // here.
      return Mp3PlayTime(path, bit_rate, 0, sink);
    }
    default:
      break;
  }
  WmaValue duration;
  return ReadWmaAttribute(path, kWmaDuration, duration) ? PlayTimeFromDuration(duration.AsNumber()) : 0;
}

int FileBitRate(const std::string& path, MessageSink& sink) {
  switch (MusicFormatOf(path)) {
    case MusicFormat::kOgg: {
      MediaInfo info;
      return ReadOggTags(path, info) ? info.bit_rate : 0;
    }
    case MusicFormat::kMp3: {
      int bit_rate = 0;
      // Only the bit rate is wanted; it may be MediaInfo::kBitRateVbr (-100), which passes through
      // unchanged.
      Mp3PlayTime(path, bit_rate, 0, sink);
      return bit_rate;
    }
    default:
      break;
  }
  WmaValue bit_rate;
  if (!ReadWmaAttribute(path, kWmaBitrate, bit_rate)) return 0;
  // The attribute is cut to 32 bits, then capped at INT_MAX so the int cannot overflow: 3000000000
  // becomes 2147483647.
  return static_cast<int>(std::min<uint64_t>(static_cast<uint32_t>(bit_rate.AsNumber()), INT_MAX));
}

}  // namespace zef
