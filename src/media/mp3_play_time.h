// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "media/media_info.h"
#include "media/mpa_file.h"

namespace zef {

class MessageSink;

// How far FindFirstFrame looks, and the largest tag for which its search
// starts near the tag's end rather than at the file start.
inline constexpr int64_t kFirstFrameScanLimit = 0x40000;

// The ID3v2 tag size of `file` (without the 10-byte header): header bytes 6
// to 9 shifted left by 21, 14, 7 and 0 and added up; 0 when the file does
// not begin with "ID3". Leaves the file's position after the header.
uint32_t ReadId3v2Size(MpaFile& file);

// The offset of the first MPEG audio frame of `file`, a quick byte scan
// without checking the next frame. `tag_size` is the ID3v2 tag size (0: read
// it). The scan starts at tag size − 32, or at 0 when that is negative or
// above kFirstFrameScanLimit or there is no tag, and covers at most
// kFirstFrameScanLimit bytes. A frame start is 0xFF followed by a byte b and
// a byte c with b ≠ 0xFF, b ≥ 0xE0, a version that is not reserved, a layer
// that is not reserved, c < 0xF0, a sample rate index that is not 3 and
// c ≥ 0x20 (so bit rate indexes 0 and 1 are never taken). Without a hit, the
// offset where the scan stopped (at most the file size). Leaves the file's
// position at the returned offset.
int64_t FindFirstFrame(MpaFile& file, uint32_t tag_size);

// The play time of the MP3 file `path` in centiseconds; sets `bit_rate` to
// bit/s, or MediaInfo::kBitRateVbr when a Xing header sits 36 bytes into the
// first frame or the file has a VBRI header. `tag_size` as for
// FindFirstFrame. Times are whole seconds × 100. Never throws: a file that
// cannot be opened gives 0 and bit rate 0; a file without a frame is
// measured from whatever the scan stopped at. A broken VBRI header is shown
// through `sink`.
int Mp3PlayTime(const std::string& path, int& bit_rate, uint32_t tag_size, MessageSink& sink);

// The play time of the MP3 file `path` in centiseconds from its VBR header
// or by walking every frame; sets `bit_rate` (bit/s, or kBitRateVbr) and
// stores both into `info` (nothing else of it changes). Times are whole
// seconds × 100. When the stream cannot be opened or holds no frame, the
// error is shown through `sink` and the play time and bit rate are 0.
int AnalyseMp3Frames(const std::string& path, int& bit_rate, MediaInfo& info, MessageSink& sink);

// Whether the MP3 file `path` holds MPEG audio: a valid frame header after
// its ID3v2 tag that another one follows where the first frame ends (give
// or take three bytes). A file of other bytes named .mp3 holds none; a
// broken VBR header is shown through `sink`.
bool HoldsMpegAudio(const std::string& path, MessageSink& sink);

}  // namespace zef
