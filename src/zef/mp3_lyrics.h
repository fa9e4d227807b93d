// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lyrics/line_record.h"
#include "zef/lyrics_frame.h"
#include "zef/write_report.h"

namespace zef {

// Result codes of the MP3 and WMA lyrics writer.
enum WriteResult : int {
  kWriteOk = 0,
  // The file cannot be opened or read, the copy cannot be created (or exists
  // already), or the file is shorter than its own tag claims.
  kWriteCannotOpen = 11,
  // Writing the tag or the rest of the file failed; the file is unchanged.
  kWriteFailed = 16,
  // WMA: the attribute cannot be written.
  kWriteWmaFailed = 17,
  // The file's ID3v2 tag cannot be read whole (an extended header or a frame
  // that runs past the tag, bytes that are no frame, a version no reader
  // knows), also after an upgrade to version 2.3 was tried; the file is
  // unchanged.
  kWriteTagNotRewritable = 18,
  // The read-only file could not be made writable.
  kWriteReadOnly = 19,
};

// Padding that a new or grown tag gets after its frames.
inline constexpr size_t kNewTagPadding = 1024;

// Embeds `block` (plain form) as the lyrics frame of the file's ID3v2 tag.
// Every lyrics frame of the tag is replaced by the new one (players read
// that frame; lyrics frames that held no ZEF block are listed in the
// report); without one the frame is added after the other frames; a file
// without a tag gets a new version 3 tag. The old block and the new are
// swapped in one step: when the new frames fit the old tag, the bytes of
// the tag that change are written in place in one write call, otherwise the
// file is rewritten with a grown tag (1024 bytes of padding) and renamed
// over the old one. Every other frame keeps its bytes, and frames after a
// frame with a broken size are kept as they are behind the new frame. A
// tag of version 2.2, or unsynchronised as a whole, is upgraded to version
// 2.3 (UpgradeTag) in the same rewrite, and the report says so. A tag that
// cannot be walked (an extended header that runs past the tag, an old tag
// that cannot be read whole) is refused with kWriteTagNotRewritable, a tag
// longer than the file with kWriteCannotOpen; the report says what is
// wrong. A non-empty `copy_path`
// different from `path` names a new file to write instead; it must not
// exist.
int WriteBlockMp3(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path,
                  WriteReport* report = nullptr);

// Encodes the records (plain form, the current model, the song's bit rate)
// and embeds the block: MP3 files as above, WMA and ASF files through the
// WMA writer.
int WriteLyricsMp3Wma(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes,
                      int count, int bit_rate_kbps, const std::string& copy_path,
                      WriteReport* report = nullptr);

// Writes `tag` (its size field set from its length here) to the file:
// old_tag_size -1 writes it in place over the old tag of the same size;
// otherwise the file becomes the tag followed by everything after the old
// tag (old_tag_size + 10 bytes in; 0 for a file without a tag).
int WriteTag(const std::string& path, std::vector<uint8_t>& tag, int64_t old_tag_size,
             const std::string& copy_path);

// Removes every lyrics frame of an MP3 file's tag that holds a ZEF block
// (lyrics of other programs stay), in one write: the frames after them move
// up and the tag ends in that many more zero bytes; the tag and the file
// keep their sizes. A tag that must be upgraded first (see WriteBlockMp3)
// is rewritten as version 2.3 without them, in one rewrite. True when a
// frame was found and removed.
bool RemoveLyricsMp3(const std::string& path, WriteReport* report = nullptr);
// The lyrics removal for any supported file.
bool RemoveLyrics(const std::string& path, WriteReport* report = nullptr);

// What an MP3 file's tag holds.
struct Mp3TagBlock {
  int state = 0;               // 2 cannot open, 3 no tag, 5 no ZEF block, 0 block found
  std::vector<uint8_t> block;  // the block of the first lyrics frame that holds one
  bool empty_tag = false;      // state 3: an ID3v2 header with no frames at all
  // The languages of lyrics frames that hold no ZEF block (lyrics of other
  // programs).
  std::vector<std::string> other_lyrics;
};
Mp3TagBlock ReadMp3Block(const std::string& path);

}  // namespace zef
