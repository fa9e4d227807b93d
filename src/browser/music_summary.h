// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// What the browser shows of one music file: the classes and facts of the
// engine's file information record, texts converted to UTF-8. This is the
// browser's only view of that record.
struct MusicSummary {
  static constexpr int32_t kPlayTimeProtected = -999;
  static constexpr int32_t kPlayTimeBroken = -998;
  static constexpr int32_t kBitRateVbr = -100;
  static constexpr int32_t kMarked = 100;

  int32_t play_time_cs = 0;  // centiseconds, or one of the special play times
  int32_t bit_rate = 0;      // bit/s, or kBitRateVbr
  int32_t marking_state = 0;
  bool readable = true;                             // false when the file could not be opened at all
  std::string model_name;                           // the model a marked file names
  std::string artist, title, album, year, comment;  // UTF-8
  int genre = 255;

  bool IsVbr() const { return bit_rate == kBitRateVbr; }
  bool IsProtected() const { return play_time_cs == kPlayTimeProtected; }
  bool IsBroken() const { return play_time_cs == kPlayTimeBroken || !readable; }
  bool IsMarked() const { return marking_state == kMarked && !model_name.empty(); }
};

// How reading a music file's summary went.
enum class SummaryRead {
  kRead,     // the summary holds the file's facts
  kVanished  // the file is gone (or is no longer a regular file)
};

// Reads the summary of the music file at `path` with the engine's tag
// readers. Messages the readers would show are dropped: a listing must not
// stop for one odd file. Safe to call from several threads at once while the
// player model catalogue is not being changed.
SummaryRead ReadMusicSummary(const std::string& path, MusicSummary& out);

}  // namespace zef
