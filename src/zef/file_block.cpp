// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/file_block.h"

#include <algorithm>
#include <fstream>

#include "lyrics/model_catalogue.h"
#include "media/music_format.h"
#include "platform/file_identity.h"
#include "zef/file_info_reader.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"
#include "zef/wma_lyrics.h"

namespace zef {

// Each result reports the block's form: plain unless the OGG branch sets high-bit. The state stays
// 0 only on a branch that ends with a block in `out.block`. MP3 files copy everything ReadMp3Block
// found, including `empty_tag` and `other_lyrics`.
FileBlock ReadFileBlock(const std::string& path) {
  FileBlock out;
  const MusicFormat format = MusicFormatOf(path);
  // Any other type gives state 4 before the file is touched at all.
  if (format != MusicFormat::kMp3 && format != MusicFormat::kOgg && !IsWmaContainer(format)) {
    out.state = kStateTypeWithoutBlock;
    return out;
  }
  // Nothing but a regular file is opened: a FIFO would block the reader.
  if (!IsRegularFile(path)) {
    out.state = kStateCannotOpen;
    return out;
  }
  if (format == MusicFormat::kMp3) {
    Mp3TagBlock found = ReadMp3Block(path);
    out.state = found.state;
    out.block = std::move(found.block);
    out.empty_tag = found.empty_tag;
    out.other_lyrics = std::move(found.other_lyrics);
    return out;
  }
  if (format == MusicFormat::kOgg) {
    // The form is set before any return, so a failed OGG read still reports high-bit form.
    out.form = BlockForm::kHighBit;
    // The temporary stream only tests that the file opens; it closes at the end of the statement.
    if (!std::ifstream(path, std::ios::binary)) {
      out.state = kStateCannotOpen;
      return out;
    }
    std::vector<uint8_t> frame;
    std::optional<std::span<const uint8_t>> block;
    // `block` stays empty both when the reader finds no frame and when PseudoFrameBlock yields
    // nothing; each case gives state 5.
    if (ReadLyricsBlockOgg(path, frame)) block = PseudoFrameBlock(frame);
    if (!block) {
      out.state = kStateNoBlock;
      return out;
    }
    out.block.assign(block->begin(), block->end());
    return out;
  }
  // WMA and ASF files.
  if (!std::ifstream(path, std::ios::binary)) {
    out.state = kStateCannotOpen;
    return out;
  }
  // An attribute that is read but empty counts the same as a missing one.
  if (!ReadLyricsBlockWma(path, out.block) || out.block.empty()) out.state = kStateNoBlock;
  return out;
}

bool HoldsOnlyBlock(const std::string& path, std::span<const uint8_t> block) {
  const FileBlock found = ReadFileBlock(path);
  // The four-iterator std::equal also compares lengths, so a stored block that is only a prefix of
  // `block` gives false.
  if (found.state != 0 || !std::equal(found.block.begin(), found.block.end(), block.begin(), block.end())) {
    return false;
  }
  return MusicFormatOf(path) != MusicFormat::kOgg || !(HasZefComment(path) && ReadOggTrailer(path));
}

std::optional<DecodedBlock> ReadDecodedBlock(const std::string& path, int* state, DecodeStatus* status) {
  const FileBlock found = ReadFileBlock(path);
  *state = found.state;
  if (found.state != 0) return std::nullopt;
  *state = BlockMarkingState(found.block, found.form, Catalogue());
  return DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage(), status);
}

int CheckBlockVersion(const std::string& path) {
  std::vector<uint8_t> block;
  switch (MusicFormatOf(path, ExtensionMatch::kWhole)) {
    case MusicFormat::kNoExtension:
      return 1;
    case MusicFormat::kOgg: {
      FileInfo info;
      // ReadOggInfo clears the record first and its result is ignored, so an unreadable OGG file
      // gives 0.
      ReadOggInfo(path, info);
      return info.marking_state;
    }
    // Only kWma is matched here; kAsf falls to the default and gives 4.
    case MusicFormat::kWma:
      if (!ReadLyricsBlockWma(path, block)) return kStateNoBlock;
      break;
    case MusicFormat::kMp3: {
      Mp3TagBlock found = ReadMp3Block(path);
      if (found.state != 0) return found.state;
      block = std::move(found.block);
      break;
    }
    default:
      return kStateTypeWithoutBlock;
  }
  return BlockMarkingState(block, BlockForm::kPlain, Catalogue());
}

std::string MissingBlockText(const FileBlock& found) {
  switch (found.state) {
    case 0:
      return "";
    case kStateCannotOpen:
      return "cannot be opened";
    case kStateNoTag:
      return found.empty_tag ? "has an empty ID3v2 tag (no lyrics)" : "has no ID3v2 tag";
    case kStateTypeWithoutBlock:
      return "is not a music file of a kind that takes lyrics";
    default:
      break;
  }
  // Example: other_lyrics {"eng", "deu"} gives "has lyrics of its own (eng, deu), but no ZEF
  // block".
  if (found.other_lyrics.empty()) return "has no lyrics";
  std::string languages;
  for (const std::string& l : found.other_lyrics) languages += (languages.empty() ? "" : ", ") + l;
  return "has lyrics of its own (" + languages + "), but no ZEF block";
}

}  // namespace zef
