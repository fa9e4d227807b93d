// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ogg_page_copier.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>

namespace zef {

namespace {

// Input is read in runs of this size; a page is at most 65,307 bytes.
constexpr size_t kRun = 1 << 20;
// The fixed part of a page header; its byte 26 is the segment count, and that many lacing bytes
// follow it.
constexpr size_t kPageHeader = 27;

uint32_t Get32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The page's checksum as stored, and as its bytes make it (which is then
// stored in its place).
uint32_t Checksum(unsigned char* page, size_t header_len, size_t body_len) {
  // ogg_page_checksum_set computes the CRC over header and body and writes it into bytes 22 to 25,
  // over the stored one, so a caller that finds a mismatch must put the stored value back.
  ogg_page p{};
  p.header = page;
  p.header_len = static_cast<long>(header_len);
  p.body = page + header_len;
  p.body_len = static_cast<long>(body_len);
  ogg_page_checksum_set(&p);
  return Get32(page + 22);
}

}  // namespace

// One run plus the largest page fits, so Need can always hold a whole page once the done bytes are
// moved out.
OggPageCopier::OggPageCopier(const Reader& reader, const Writer& writer)
    : reader_(reader),
      writer_(writer),
      size_(kRun + 65536),
      buf_(std::make_unique_for_overwrite<unsigned char[]>(size_)) {}

bool OggPageCopier::WriteDone() {
  // write_failed_ lets CopyPage tell a failed write apart from input that ended.
  if (pos_ > written_ && !writer_(buf_.get() + written_, pos_ - written_)) {
    write_failed_ = true;
    return false;
  }
  written_ = pos_;
  return true;
}

bool OggPageCopier::Need(size_t count) {
  while (end_ - pos_ < count) {
    if (input_ended_) return false;
    // Bytes are moved to the front only when the wanted span would pass the buffer's end or the
    // buffer is full; otherwise reading continues in place.
    if (pos_ + count > size_ || end_ == size_) {
      // Make room: what is done goes out, the rest moves to the front.
      if (!WriteDone()) return false;
      std::memmove(buf_.get(), buf_.get() + pos_, end_ - pos_);
      end_ -= pos_;
      pos_ = written_ = 0;
    }
    const size_t n = reader_(reinterpret_cast<char*>(buf_.get() + end_), size_ - end_);
    // A zero read marks the end; the loop then returns false unless `count` bytes are already
    // there.
    if (n == 0) input_ended_ = true;
    end_ += n;
  }
  return true;
}

OggPageCopier::Result OggPageCopier::CopyPage(uint32_t serial, uint32_t& next_sequence, int64_t shift,
                                              bool& last) {
  if (!Need(kPageHeader)) return write_failed_ ? Result::kWriteFailed : Result::kDamaged;
  if (std::memcmp(buf_.get() + pos_, "OggS", 4) != 0 || buf_[pos_ + 4] != 0) return Result::kDamaged;
  // The body is the sum of the lacing values, at most 255 × 255 bytes.
  const size_t header_len = kPageHeader + buf_[pos_ + 26];
  if (!Need(header_len)) return write_failed_ ? Result::kWriteFailed : Result::kDamaged;
  size_t body_len = 0;
  for (size_t i = kPageHeader; i < header_len; ++i) body_len += buf_[pos_ + i];
  if (!Need(header_len + body_len)) return write_failed_ ? Result::kWriteFailed : Result::kDamaged;

  unsigned char* page = buf_.get() + pos_;
  if (Get32(page + 14) != serial) return Result::kMultiplexed;
  const uint32_t sequence = Get32(page + 18);
  // A gap in sequence numbers means a page is missing.
  if (sequence != next_sequence) return Result::kDamaged;
  ++next_sequence;
  const uint32_t stored = Get32(page + 22);
  if (Checksum(page, header_len, body_len) != stored) {
    Put32(page + 22, stored);
    return Result::kDamaged;
  }
  if (shift != 0) {
    // With shift 1, page 5 becomes page 6, and Checksum stores the new CRC.
    Put32(page + 18, static_cast<uint32_t>(sequence + shift));
    Checksum(page, header_len, body_len);
  }
  // Header-type flag 0x04 marks the stream's end page.
  last = (page[5] & 0x04) != 0;
  pos_ += header_len + body_len;
  return Result::kOk;
}

OggPageCopier::Result OggPageCopier::Copy(std::span<const unsigned char> pending, uint32_t serial,
                                          uint32_t next_sequence, int64_t shift) {
  // A larger `pending` gets a new buffer; nothing of the old one is needed yet.
  if (pending.size() > size_) {
    size_ = pending.size() + kRun;
    buf_ = std::make_unique_for_overwrite<unsigned char[]>(size_);
  }
  std::copy(pending.begin(), pending.end(), buf_.get());
  end_ = pending.size();

  // The first stream's pages, up to its end page or the end of the input.
  for (bool last = false; !last;) {
    // Input ending cleanly between pages, before any end page, is accepted and the rest is copied
    // as is.
    if (!Need(1)) {
      if (write_failed_) return Result::kWriteFailed;
      break;
    }
    if (Result r = CopyPage(serial, next_sequence, shift, last); r != Result::kOk) return r;
  }
  // Then everything else as it stands.
  for (;;) {
    // Marking all read bytes as done makes WriteDone send them untouched, whether or not they form
    // pages.
    pos_ = end_;
    if (!WriteDone()) return Result::kWriteFailed;
    if (input_ended_) return Result::kOk;
    pos_ = end_ = written_ = 0;
    const size_t n = reader_(reinterpret_cast<char*>(buf_.get()), size_);
    if (n == 0) return Result::kOk;
    end_ = n;
  }
}

}  // namespace zef
