// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lyrics/line_record.h"
#include "zef/write_report.h"

namespace zef {

// Result codes of the OGG lyrics writer.
enum OggWriteResult : int {
  kOggWritten = 0,
  kOggTrailerCannotOpen = 11,   // trailer: the file cannot be opened for writing
  kOggTrailerWriteFailed = 15,  // trailer: a write failed
  kOggCannotRead = 21,          // the file or its Vorbis headers cannot be read
  kOggTempCannotCreate = 23,    // the new file beside it cannot be created
  kOggTempWriteFailed = 24,     // writing or flushing the new file failed
};

// The pseudo-frame around a high-bit block, the OGG counterpart of the MP3
// lyrics frame with no zero byte in it:
//   0..3 "USLT"   4..7 block size + 6 as four 7-bit groups with bit 7 set
//   8..13 0x80   14 ")"   15 0x80   16.. the block
std::vector<uint8_t> MakePseudoFrame(std::span<const uint8_t> block);
// The block inside a pseudo-frame (its stated length, cut to what is there);
// nullopt when `frame` is no pseudo-frame.
std::optional<std::span<const uint8_t>> PseudoFrameBlock(std::span<const uint8_t> frame);

// The file trailer: "ZEF=", the pseudo-frame, six size bytes (0x80, 0x80,
// then the length of "ZEF=" and the pseudo-frame as four 7-bit groups with
// bit 7 set) and "ENDZEF".
std::vector<uint8_t> MakeOggTrailer(std::span<const uint8_t> frame);

// Embeds a high-bit `block` in place of every block the file holds: as the
// trailer at the end of the file when `trailer` is set (block version 0.9),
// otherwise as the first Vorbis comment "ZEF=<pseudo-frame>" of a rewritten
// comment header, every other comment kept in order and the audio
// untouched. Old ZEF comments and an old trailer go in the same step, so
// the file holds the old block or the new one, never both or neither: a
// first trailer is appended (cut off again when the append fails); any
// other change is a rewrite to a new file renamed over the old one. A
// stream the rewriter cannot carry over whole (a damaged page, several
// logical streams played together) is refused with kOggCannotRead and the
// report says why. A non-empty `copy_path` names a new file to write
// instead.
int WriteBlockOgg(const std::string& path, std::span<const uint8_t> block, bool trailer,
                  const std::string& copy_path, WriteReport* report = nullptr);
// Encodes the records in the high-bit form for the current model and the
// song's bit rate and embeds them, the trailer form for block version 0.9.
int WriteLyricsOgg(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes, int count,
                   int bit_rate_kbps, const std::string& copy_path, WriteReport* report = nullptr);

// The pseudo-frame stored in the file: the "ZEF" comment's value (up to its
// first zero byte) or, without one, the trailer's.
bool ReadLyricsBlockOgg(const std::string& path, std::vector<uint8_t>& frame);
// Whether the file has a "ZEF" Vorbis comment, as a player reads it.
bool HasZefComment(const std::string& path);
// The trailer's pseudo-frame, when the file ends with a valid trailer.
std::optional<std::string> ReadOggTrailer(const std::string& path);

// Each true when it removed something: the ZEF comments (a trailer
// stays), the trailer (comments stay).
bool RemoveZefComment(const std::string& path);
bool RemoveZefTrailer(const std::string& path);
// Both forms in one step: a rewrite without the ZEF comments that also
// leaves the trailer out, or, without a ZEF comment, the trailer cut off.
// True when something was removed.
bool RemoveLyricsOgg(const std::string& path, WriteReport* report = nullptr);

}  // namespace zef
