// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp3_play_time.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "media/id3v2_tag.h"
#include "media/mpa_exception.h"
#include "media/mpa_frame.h"
#include "media/mpa_stream.h"
#include "media/mpa_vbr_header.h"
#include "platform/message_sink.h"

namespace zef {

namespace {

int ClampPlayTime(int64_t cs) {
  return static_cast<int>(std::clamp<int64_t>(cs, 0, std::numeric_limits<int32_t>::max()));
}

// Whole seconds × 100 for `bytes` at `bytes_per_second`; 0 when the rate is
// not positive.
int64_t WholeSecondsCs(int64_t bytes, double bytes_per_second) {
  if (!(bytes_per_second > 0) || bytes <= 0) return 0;
  double seconds = static_cast<double>(bytes) / bytes_per_second;
  if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int64_t>(seconds) * 100;
}

bool IsFrameStart(uint8_t a, uint8_t b, uint8_t c) {
  return a == 0xFF && b != 0xFF && b >= 0xE0 && (b & 0x18) != 0x08 && (b & 0x06) != 0 && c < 0xF0 &&
         (c & 0x0C) != 0x0C && c >= 0x20;
}

}  // namespace

uint32_t ReadId3v2Size(MpaFile& file) {
  uint8_t header[kId3HeaderSize] = {};
  int64_t got = file.ReadAt(0, header, sizeof header);
  file.SetPosition(static_cast<int64_t>(kId3HeaderSize));
  if (got <= 0) return 0;
  return Id3v2TagSize(std::span<const uint8_t>(header, static_cast<size_t>(got)));
}

int64_t FindFirstFrame(MpaFile& file, uint32_t tag_size) {
  if (tag_size == 0) tag_size = ReadId3v2Size(file);
  int64_t start = tag_size == 0 ? 0 : int64_t{tag_size} - 32;
  if (start < 0 || start > kFirstFrameScanLimit) start = 0;
  int64_t stop = std::min(start + kFirstFrameScanLimit, file.Size());

  // Blocks overlap by two bytes, so that a header across a block border is
  // seen whole and no test reads past the bytes actually read.
  constexpr size_t kBlock = 1024;
  uint8_t block[kBlock];
  int64_t at = start;
  while (at + 2 < stop) {
    int64_t got = file.ReadAt(at, block, static_cast<size_t>(std::min<int64_t>(kBlock, stop - at)));
    if (got < 3) {
      stop = at;  // a read error ends the scan where it stands
      break;
    }
    for (int64_t i = 0; i + 2 < got; ++i) {
      if (IsFrameStart(block[i], block[i + 1], block[i + 2])) {
        file.SetPosition(at + i);
        return at + i;
      }
    }
    at += got - 2;
  }
  stop = std::max<int64_t>(stop, 0);
  file.SetPosition(stop);
  return stop;
}

int Mp3PlayTime(const std::string& path, int& bit_rate, uint32_t tag_size, MessageSink& sink) {
  bit_rate = 0;
  MpaFile file;
  if (!file.Open(path)) return 0;
  if (tag_size == 0) tag_size = ReadId3v2Size(file);
  int64_t offset = FindFirstFrame(file, tag_size);
  // Past the end of a short file the bytes stay zero, which gives bit rate
  // and play time 0.
  uint8_t head[256] = {};
  if (file.ReadAt(offset, head, sizeof head) < 0) std::memset(head, 0, sizeof head);
  int64_t stream_size = std::max<int64_t>(file.Size() - offset, 0);

  int version_bits = (head[1] >> 3) & 3;
  bool mpeg1 = version_bits == 3;
  int layer_bits = (head[1] >> 1) & 3;
  int layer = layer_bits == 3 ? 1 : layer_bits == 2 ? 2 : 3;  // a reserved layer counts as III
  int table_rate = MpaFrame::BitRateKbps(mpeg1, layer, head[2] >> 4) * 1000;

  int64_t play_time = 0;
  if (std::memcmp(head + 36, "Xing", 4) == 0) {
    bit_rate = MediaInfo::kBitRateVbr;
    bool mono = (head[3] >> 6) == 3;
    size_t tag_at = mpeg1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    std::optional<MpaVbrHeader> xing =
        MpaVbrHeader::ParseXing(std::span<const uint8_t>(head + tag_at, sizeof head - tag_at));
    int sample_rate = MpaFrame::SampleRate(MpaFrame::Version::kMpeg1, (head[2] >> 2) & 3);
    if (!mpeg1) sample_rate /= 2;
    double average_length = xing && xing->frames != 0 ? static_cast<double>(xing->bytes) / xing->frames : 0;
    double k = layer == 1 ? (mpeg1 ? 48000 : 24000) : (mpeg1 ? 144000 : 72000);
    double kbps = sample_rate * average_length / k;
    // A header without frames or bytes has no average frame length; the
    // first frame's bit rate measures the file below instead.
    if (kbps > 0) {
      double cs = static_cast<double>(stream_size) * 8 / (kbps * 10);
      play_time = cs >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                            : static_cast<int64_t>(cs);
    }
  } else if (std::memcmp(head + 36, "VBRI", 4) == 0) {
    try {
      MpaStream stream(path, sink,
                       tag_size == 0 ? 0 : int64_t{tag_size} + static_cast<int64_t>(kId3HeaderSize));
      if (stream.VbrHeader()) {
        play_time = WholeSecondsCs(stream.End() - stream.Start(), stream.BytesPerSecond());
        bit_rate = MediaInfo::kBitRateVbr;
      }
    } catch (const CMPAException&) {
      // This reader never raises: without a usable stream the first frame's
      // bit rate measures the file.
    }
  }

  if (bit_rate == 0) bit_rate = table_rate;
  // The fallback divides by the table bit rate even for a VBR file: its
  // reported -100 is a marker, not a rate.
  if (play_time == 0 && table_rate > 0) play_time = stream_size * 8 / table_rate * 100;
  return ClampPlayTime(play_time);
}

int AnalyseMp3Frames(const std::string& path, int& bit_rate, MediaInfo& info, MessageSink& sink) {
  bit_rate = 0;
  int64_t play_time = 0;
  try {
    MpaStream stream(path, sink);
    const int64_t audio_bytes = stream.End() - stream.Start();
    const MpaFrame& first = stream.FirstFrame();
    if (stream.VbrHeader()) {
      play_time = WholeSecondsCs(audio_bytes, stream.BytesPerSecond());
      // An "Info" header is what an encoder writes into a constant bit rate
      // file; such a file is not VBR.
      bit_rate = stream.VbrHeader()->info_tag ? first.bit_rate / 1000 * 1000 : MediaInfo::kBitRateVbr;
    } else {
      MpaFrame current = first;
      int64_t frames = 1;
      int64_t average = first.bit_rate;
      int64_t deviations = 0;
      int64_t changes = 0;
      int64_t last_rate = first.bit_rate;
      try {
        while (std::optional<MpaFrame> next = stream.NextFrame(current)) {
          current = *next;
          ++frames;
          if (current.bit_rate != average) {
            ++deviations;
            average += (current.bit_rate - average) / frames;
          }
          if (current.bit_rate != last_rate) ++changes;
          last_rate = current.bit_rate;
        }
      } catch (const CMPAException& e) {
        // A read failure part-way ends the walk; what was counted stands.
        e.ShowError(sink);
      }
      if (deviations > 5) {
        play_time = int64_t{current.samples_per_frame} * frames / current.sample_rate * 100;
        bit_rate = changes > 99 ? MediaInfo::kBitRateVbr : static_cast<int>(last_rate);
      } else {
        play_time = WholeSecondsCs(audio_bytes, stream.BytesPerSecond());
        bit_rate = current.bit_rate / 1000 * 1000;
      }
    }
  } catch (const CMPAException& e) {
    e.ShowError(sink);
    play_time = 0;
    bit_rate = 0;
  }
  info.play_time_cs = ClampPlayTime(play_time);
  info.bit_rate = bit_rate;
  return info.play_time_cs;
}

bool HoldsMpegAudio(const std::string& path, MessageSink& sink) {
  try {
    MpaStream stream(path, sink);
    return stream.FirstFrame().distance > 0;
  } catch (const CMPAException&) {
    return false;
  }
}

}  // namespace zef
