// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace zef {

// Copies the audio pages of an Ogg stream byte for byte, in large runs.
//
// Copy takes the input from just after the first logical stream's header
// pages: the pages of that stream up to its end page are checked (each one
// whole, its checksum right, its sequence number the next one, no page of
// another stream among them) and written unchanged, or, with a non-zero
// `shift`, with `shift` added to their sequence numbers and their checksums
// recomputed (the header before them took that many pages more or fewer).
// Everything after the end page (further links of a chained stream, bytes
// that are no page at all) is copied as it stands.
class OggPageCopier {
 public:
  enum class Result {
    kOk,
    kDamaged,      // a page is damaged, cut short or missing
    kMultiplexed,  // a page of another stream before the first one ended
    kWriteFailed,
  };
  // Fills `buf` with up to `size` bytes; 0 at the end of the input.
  using Reader = std::function<size_t(char* buf, size_t size)>;
  // Writes all `size` bytes or fails.
  using Writer = std::function<bool(const void* data, size_t size)>;

  OggPageCopier(const Reader& reader, const Writer& writer);

  // `pending`: input already read past the header pages, which comes first.
  // `next_sequence`: the sequence number the first audio page must carry.
  Result Copy(std::span<const unsigned char> pending, uint32_t serial, uint32_t next_sequence, int64_t shift);

 private:
  // Makes at least `count` bytes available from `pos_` on; false when the
  // input ends first.
  bool Need(size_t count);
  bool WriteDone();
  Result CopyPage(uint32_t serial, uint32_t& next_sequence, int64_t shift, bool& last);

  const Reader& reader_;
  const Writer& writer_;
  size_t size_;  // of buf_, not cleared before use
  std::unique_ptr<unsigned char[]> buf_;
  size_t pos_ = 0;      // the next page starts here
  size_t end_ = 0;      // the input read so far ends here
  size_t written_ = 0;  // the bytes before this are written
  bool input_ended_ = false;
  bool write_failed_ = false;
};

}  // namespace zef
