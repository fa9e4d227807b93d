// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_vbr_header.h"

#include <cstring>

#include "media/mpa_exception.h"

namespace zef {

namespace {

uint32_t BigEndian(const uint8_t* p, size_t n) {
  uint32_t v = 0;
  // Callers pass at most 4 bytes, so the value fits in 32 bits.
  for (size_t i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

bool HasTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
  // The size check comes first, so memcmp never reads past the span.
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<MpaVbrHeader> MpaVbrHeader::ParseXing(std::span<const uint8_t> bytes) {
  bool xing = HasTag(bytes, 0, "Xing");
  if (!xing && !HasTag(bytes, 0, "Info")) return std::nullopt;
  // The tag check already guaranteed 4 bytes; the flags word needs 4 more.
  if (bytes.size() < 8) return std::nullopt;
  MpaVbrHeader h;
  h.kind = Kind::kXing;
  h.info_tag = !xing;
  h.flags = BigEndian(bytes.data() + 4, 4);
  size_t at = 8;
  auto take = [&](size_t n) -> const uint8_t* {
    // `at` never exceeds the size, so the subtraction cannot wrap. `at` moves on only when the
    // field fits.
    if (bytes.size() - at < n) return nullptr;
    const uint8_t* p = bytes.data() + at;
    at += n;
    return p;
  };
  // The fields follow in flag order, and only those that are flagged take space. An absent count
  // stays 0 and an absent scale stays -1.
  if (h.flags & 1) {
    const uint8_t* p = take(4);
    if (!p) return std::nullopt;
    h.frames = BigEndian(p, 4);
  }
  if (h.flags & 2) {
    const uint8_t* p = take(4);
    if (!p) return std::nullopt;
    h.bytes = BigEndian(p, 4);
  }
  if (h.flags & 4) {
    const uint8_t* p = take(100);
    if (!p) return std::nullopt;
    h.toc.assign(p, p + 100);
  }
  if (h.flags & 8) {
    const uint8_t* p = take(4);
    if (!p) return std::nullopt;
    h.quality = static_cast<int32_t>(BigEndian(p, 4));
  }
  return h;
}

std::optional<MpaVbrHeader> MpaVbrHeader::ParseVbri(std::span<const uint8_t> bytes) {
  constexpr size_t kFixedSize = 26;
  if (!HasTag(bytes, 0, "VBRI") || bytes.size() < kFixedSize) return std::nullopt;
  const uint8_t* p = bytes.data();
  MpaVbrHeader h;
  h.kind = Kind::kVbri;
  h.version = static_cast<int>(BigEndian(p + 4, 2));
  h.delay = static_cast<int>(BigEndian(p + 6, 2));
  h.quality = static_cast<int32_t>(BigEndian(p + 8, 2));
  h.bytes = BigEndian(p + 10, 4);
  h.frames = BigEndian(p + 14, 4);
  size_t entries = BigEndian(p + 18, 2);  // at most 65535 by its width
  h.table_scale = static_cast<int>(BigEndian(p + 20, 2));
  h.entry_size = static_cast<int>(BigEndian(p + 22, 2));
  h.frames_per_entry = static_cast<int>(BigEndian(p + 24, 2));
  // An entry size of 1 to 4 keeps each entry within BigEndian's 32 bits.
  if (h.entry_size < 1 || h.entry_size > 4) return std::nullopt;
  size_t size = static_cast<size_t>(h.entry_size);
  // Dividing instead of multiplying avoids overflow. For example, 100 entries of 2 bytes need 200
  // bytes after the fixed 26.
  if ((bytes.size() - kFixedSize) / size < entries) return std::nullopt;
  h.toc.reserve(entries + 1);
  // The leading 0 makes the table hold entries + 1 values.
  h.toc.push_back(0);
  for (size_t i = 0; i < entries; ++i) {
    // An entry of up to 32 bits times a scale of up to 65535 fits in 64 bits.
    h.toc.push_back(uint64_t{BigEndian(p + kFixedSize + i * size, size)} *
                    static_cast<uint64_t>(h.table_scale));
  }
  return h;
}

std::optional<MpaVbrHeader> MpaVbrHeader::Find(std::span<const uint8_t> bytes, const MpaFrame& frame,
                                               const std::string& path) {
  std::optional<MpaVbrHeader> h;
  // The Xing offset is the 4-byte header plus the side information: 36 for MPEG 1 stereo, 21 for
  // MPEG 1 mono, and 13 for MPEG 2 mono.
  size_t xing_at = 4 + static_cast<size_t>(frame.SideInfoSize());
  // A Xing or Info tag is tried before VBRI.
  if (HasTag(bytes, xing_at, "Xing") || HasTag(bytes, xing_at, "Info")) {
    h = ParseXing(bytes.subspan(xing_at));
  } else if (HasTag(bytes, kVbriOffset, "VBRI")) {
    h = ParseVbri(bytes.subspan(kVbriOffset));
  } else {
    return std::nullopt;
  }
  if (!h) throw CMPAException(CMPAException::kNoVbrHeader, path);
  // A frame count of 0 would make the duration 0 and the division below undefined.
  if (h->frames == 0 || h->bytes == 0 || frame.sample_rate <= 0) {
    throw CMPAException(CMPAException::kIncompleteVbrHeader, path);
  }
  // For example, 4410 frames × 1152 samples / 44100 Hz = 115.2 s; with 1843200 bytes this gives
  // 16000 bytes per second.
  double seconds = static_cast<double>(h->frames) * frame.samples_per_frame / frame.sample_rate;
  h->bytes_per_second = h->bytes / seconds;
  return h;
}

}  // namespace zef
