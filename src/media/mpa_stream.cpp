// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_stream.h"

#include <algorithm>

#include "media/id3v2_tag.h"
#include "media/mpa_exception.h"
#include "platform/message_sink.h"

namespace zef {

namespace {

// The buffer stops doubling here; a single larger read still gets its size.
constexpr size_t kMaxBufferStep = 1 << 20;
// How far a VBR header can reach into the stream: a VBRI TOC of 65535
// four-byte entries after its 36 + 26 leading bytes.
constexpr size_t kMaxVbrHeaderReach = 36 + 26 + 65535 * 4;

}  // namespace

MpaStream::MpaStream(const std::string& path, MessageSink& sink, int64_t start, int64_t end) {
  if (!file_.Open(path)) throw CMPAException(CMPAException::kCantOpen, path, "open", true);
  int64_t size = file_.Size();
  end_ = end < 0 || end > size ? size : end;
  if (start < 0) {
    uint8_t header[kId3HeaderSize] = {};
    int64_t got = file_.ReadAt(0, header, sizeof header);
    if (got < 0) throw CMPAException(CMPAException::kCantRead, path, "pread", true);
    uint32_t tag = Id3v2TagSize(std::span<const uint8_t>(header, static_cast<size_t>(got)));
    start = tag == 0 ? 0 : int64_t{tag} + static_cast<int64_t>(kId3HeaderSize);
  }
  // A tag that claims more than the file holds leaves an empty stream, in
  // which the search below finds nothing.
  start_ = std::min(start, end_);

  first_ = FindFrame(start_, true);
  try {
    size_t reach = static_cast<size_t>(std::min<int64_t>(end_ - first_.offset, kMaxVbrHeaderReach));
    vbr_ = MpaVbrHeader::Find(std::span<const uint8_t>(ReadBytes(first_.offset, reach), reach), first_, path);
  } catch (const CMPAException& e) {
    e.ShowError(sink);
    vbr_.reset();
  }
  bytes_per_second_ = vbr_ ? vbr_->bytes_per_second : first_.bit_rate / 8.0;
}

const uint8_t* MpaStream::ReadBytes(int64_t offset, size_t size, bool backward) {
  if (offset < start_ || offset > end_ || static_cast<uint64_t>(end_ - offset) < size) {
    throw CMPAException(CMPAException::kEndOfBuffer, Path());
  }
  if (offset >= buffer_offset_ && offset - buffer_offset_ <= static_cast<int64_t>(buffer_.size()) &&
      buffer_.size() - static_cast<size_t>(offset - buffer_offset_) >= size) {
    return buffer_.data() + (offset - buffer_offset_);
  }
  if (!buffer_.empty()) capacity_ = std::min(capacity_ * 2, kMaxBufferStep);
  capacity_ = std::max(capacity_, size);
  // A backward search reads the bytes before the wanted ones, so that the
  // next steps back find them already in the buffer.
  int64_t from = offset;
  if (backward) {
    from = std::max(start_, offset + static_cast<int64_t>(size) - static_cast<int64_t>(capacity_));
  }
  size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(capacity_), end_ - from));
  buffer_.resize(want);
  int64_t got = file_.ReadAt(from, buffer_.data(), want);
  if (got < 0) {
    buffer_.clear();
    throw CMPAException(CMPAException::kCantRead, Path(), "pread", true);
  }
  buffer_.resize(static_cast<size_t>(got));
  buffer_offset_ = from;
  // The file shrank since it was opened.
  if (buffer_.size() < static_cast<size_t>(offset - from) + size) {
    throw CMPAException(CMPAException::kCantRead, Path());
  }
  return buffer_.data() + (offset - from);
}

MpaFrame::ParseResult MpaStream::HeaderAt(int64_t offset, MpaFrame& frame) {
  const uint8_t* p = ReadBytes(offset, 4, false);
  MpaFrame::ParseResult result = MpaFrame::Parse(MpaFrame::Word(p), frame);
  if (result == MpaFrame::kValid) {
    frame.offset = offset;
    frame.distance = 0;
  }
  return result;
}

void MpaStream::MeasureDistance(MpaFrame& frame) {
  static constexpr int kTolerance[] = {0, 1, -1, 2, -2, 3, -3};
  for (int d : kTolerance) {
    int64_t at = frame.offset + frame.length + d;
    if (at < start_ || at > end_ - 4) {
      frame.distance = 0;  // the stream ends: this is the last frame
      return;
    }
    MpaFrame next;
    if (HeaderAt(at, next) == MpaFrame::kValid) {
      frame.distance = at - frame.offset;
      return;
    }
  }
  throw CMPAException(CMPAException::kNoFrameInTolerance, Path());
}

MpaFrame MpaStream::FindFrame(int64_t offset, bool check_next, bool reverse) {
  for (int64_t at = offset;; at += reverse ? -1 : 1) {
    if (at < start_ || at > end_ - 4) throw CMPAException(CMPAException::kNoFrame, Path());
    const uint8_t* p = ReadBytes(at, 4, reverse);
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) continue;
    MpaFrame frame;
    if (MpaFrame::Parse(MpaFrame::Word(p), frame) != MpaFrame::kValid) continue;
    frame.offset = at;
    if (!check_next) return frame;
    try {
      MeasureDistance(frame);
      return frame;
    } catch (const CMPAException& e) {
      // A header that no frame follows was a chance match inside other
      // data: go on searching.
      if (e.code() != CMPAException::kNoFrameInTolerance) throw;
    }
  }
}

std::optional<MpaFrame> MpaStream::NextFrame(const MpaFrame& frame) {
  if (frame.distance <= 0) return std::nullopt;
  MpaFrame next;
  // The distance was measured on a valid header, so this parses unless the
  // file changed under us.
  if (HeaderAt(frame.offset + frame.distance, next) != MpaFrame::kValid) return std::nullopt;
  try {
    MeasureDistance(next);
  } catch (const CMPAException& e) {
    if (e.code() != CMPAException::kNoFrameInTolerance) throw;
    next.distance = 0;  // nothing follows it within the tolerance: it ends the stream
  }
  return next;
}

}  // namespace zef
