// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "media/mpa_file.h"
#include "media/mpa_frame.h"
#include "media/mpa_vbr_header.h"

namespace zef {

class MessageSink;

// The MPEG audio of one file: the bytes from `Start()` (after any ID3v2 tag)
// to `End()` (the file size unless given), its first frame, its VBR header
// when it has one, and a frame search over it. Reads go through a buffer
// that starts at 1024 bytes and doubles as the reads move on (or grows at
// once to a larger read).
//
// Errors are raised as CMPAException.
class MpaStream {
 public:
  // `start` value: begin after the file's ID3v2 tag (at 0 without one).
  static constexpr int64_t kAfterTag = -1;
  // `end` value: the file size.
  static constexpr int64_t kFileEnd = -1;

  // Opens `path` and finds the first frame from `start` on: the first valid
  // header that another frame follows within the tolerance (or that the end
  // of the stream follows). Then looks for its VBR header; a header that is
  // there but broken is shown through `sink` and left out. Throws code 0
  // when the file cannot be opened, 7 when no frame is found, 2 on a read
  // failure. An `end` past the file size is the file size.
  explicit MpaStream(const std::string& path, MessageSink& sink, int64_t start = kAfterTag,
                     int64_t end = kFileEnd);

  const std::string& Path() const { return file_.Path(); }
  int64_t Start() const { return start_; }
  int64_t End() const { return end_; }
  const MpaFrame& FirstFrame() const { return first_; }
  const std::optional<MpaVbrHeader>& VbrHeader() const { return vbr_; }
  // From the VBR header when there is one, else the first frame's bit rate / 8.
  double BytesPerSecond() const { return bytes_per_second_; }

  // The frame that follows `frame` (at its offset + measured distance);
  // nullopt when `frame` is the last one. A returned frame that no further
  // frame follows within the tolerance is the last one (distance 0).
  std::optional<MpaFrame> NextFrame(const MpaFrame& frame);

  // Searches from `offset` one byte at a time, forward or backward, for a
  // valid header; with `check_next` it must also be followed by a frame
  // within the tolerance (or by the end of the stream), and its distance is
  // measured. Throws 7 when the search leaves the stream (an offset before
  // Start() or past End() − 4).
  MpaFrame FindFrame(int64_t offset, bool check_next, bool reverse = false);

  // `size` bytes at file offset `offset`, valid until the next read. Throws
  // 3 when they are not all inside the stream, 2 when the file cannot be
  // read.
  const uint8_t* ReadBytes(int64_t offset, size_t size) { return ReadBytes(offset, size, false); }

 private:
  const uint8_t* ReadBytes(int64_t offset, size_t size, bool backward);
  // Parses the header at `offset` (which must leave 4 bytes in the stream).
  MpaFrame::ParseResult HeaderAt(int64_t offset, MpaFrame& frame);
  // Sets `frame.distance` from the next frame at its length, then one byte
  // after, one before, up to three either way; 0 when the stream ends first.
  // Throws 6 when none of them holds a frame.
  void MeasureDistance(MpaFrame& frame);

  MpaFile file_;
  int64_t start_ = 0;
  int64_t end_ = 0;
  MpaFrame first_;
  std::optional<MpaVbrHeader> vbr_;
  double bytes_per_second_ = 0;

  std::vector<uint8_t> buffer_;
  size_t capacity_ = 1024;
  int64_t buffer_offset_ = 0;
};

}  // namespace zef
