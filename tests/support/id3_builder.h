// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zef::test {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A frame: identifier, size (syncsafe for version 4), two zero flag bytes,
// then `data`.
inline Bytes Id3Frame(const std::string& id, const Bytes& data, int major = 3) {
  Bytes f(id.begin(), id.end());
  uint32_t n = static_cast<uint32_t>(data.size());
  if (major == 4) {
    f.insert(f.end(), {uint8_t((n >> 21) & 0x7F), uint8_t((n >> 14) & 0x7F), uint8_t((n >> 7) & 0x7F),
                       uint8_t(n & 0x7F)});
  } else {
    f.insert(f.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  }
  f.insert(f.end(), {0, 0});
  Append(f, data);
  return f;
}

inline Bytes TextFrameData(const std::string& text) {
  Bytes d{0};
  d.insert(d.end(), text.begin(), text.end());
  return d;
}

// A lyrics frame as other programs write it: text encoding 0, the
// three-character language, an empty content descriptor, the text.
inline Bytes OtherLyricsFrame(const std::string& language, const std::string& text) {
  Bytes d{0};
  d.insert(d.end(), language.begin(), language.end());
  d.push_back(0);
  d.insert(d.end(), text.begin(), text.end());
  return Id3Frame("USLT", d);
}

// A whole tag: header with a syncsafe size, `frame_area`, `padding` zeros.
inline Bytes Id3Tag(const Bytes& frame_area, size_t padding, int major = 3, uint8_t flags = 0) {
  uint32_t size = static_cast<uint32_t>(frame_area.size() + padding);
  Bytes t{'I',
          'D',
          '3',
          uint8_t(major),
          0,
          flags,
          uint8_t((size >> 21) & 0x7F),
          uint8_t((size >> 14) & 0x7F),
          uint8_t((size >> 7) & 0x7F),
          uint8_t(size & 0x7F)};
  Append(t, frame_area);
  t.resize(t.size() + padding, 0);
  return t;
}

// Bytes standing in for audio: MPEG frame sync words and a counting pattern.
inline Bytes FakeAudio(size_t n) {
  Bytes a(n);
  for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint8_t>(i % 417 == 0 ? 0xFF : (i * 7 + 3) & 0xFF);
  return a;
}

}  // namespace zef::test
