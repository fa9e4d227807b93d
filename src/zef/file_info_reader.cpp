// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/file_info_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "lyrics/model_catalogue.h"
#include "media/file_classification.h"
#include "media/id3_tags.h"
#include "media/music_format.h"
#include "media/ogg_info.h"
#include "media/wma_attributes.h"
#include "platform/file_identity.h"
#include "zef/block_decoder.h"
#include "zef/block_layout.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {

namespace {

// A "WM/Lyrics" value longer than this can be a lyrics block; a shorter one
// gives marking state 8.
constexpr size_t kWmaShortLyrics = 69;

// The state of a plain-form block, and the model name and block bytes 22
// (the record count's low byte) and 24 (the bit rate) of a marked one.
void PutBlockState(std::span<const uint8_t> block, FileInfo& info) {
  // BlockMarkingState also fills `model`.
  std::string model;
  info.marking_state = BlockMarkingState(block, BlockForm::kPlain, Catalogue(), &model);
  std::memset(info.model_name, 0, sizeof info.model_name);
  // The name is truncated to 15 characters after the zero fill, so it always ends in a zero; a
  // 20-character name keeps its first 15.
  std::memcpy(info.model_name, model.data(), std::min(model.size(), sizeof info.model_name - 1));
  // The bytes are taken only when the block is marked and holds index kBlockBitRate + 1; otherwise
  // the cleared values stay.
  if (info.marking_state == kStateMarked && block.size() > kBlockBitRate + 1) {
    info.block_byte1 = block[kBlockRecordCount + 1];
    info.block_byte2 = block[kBlockBitRate + 1];
  }
}

// The marking state of a pseudo-frame's first bytes, as the music list reads
// it: 0x80 bytes count as zero, "USLT" must lie in the first 80 bytes.
int StateOfPseudoFrame(std::string_view value, FileInfo& info) {
  // This is a copy, so replacing 0x80 with zero leaves the caller's string untouched.
  std::string bytes(value);
  for (char& c : bytes) {
    if (static_cast<uint8_t>(c) == 0x80) c = '\0';
  }
  const size_t window = std::min<size_t>(bytes.size(), 80);
  size_t uslt = std::string_view(bytes.data(), window).find("USLT");
  if (uslt == std::string_view::npos) return kStateNoBlock;
  // The block starts 16 bytes after "USLT", past the lyrics frame head. Example: "USLT" at 10 puts
  // the block at 26, and 55 bytes are then needed.
  const size_t block = uslt + 16;
  // Offsets up to 28 of the block are read below, hence the 29 bytes.
  if (bytes.size() < block + 29) return kStateNoBlock;
  auto low7 = [&](size_t at) {
    uint8_t b = static_cast<uint8_t>(bytes[block + at]);
    // Example: 0x85 gives 5. A 0x80 byte never reaches here, since it was already turned to zero.
    return static_cast<uint8_t>(b > 128 ? b - 128 : b);
  };
  std::array<char, 16> name{};
  // The model name runs from block offset 1 to the first zero byte, which may be a former 0x80.
  std::string_view name_text(bytes.data() + block + 1, std::strlen(bytes.c_str() + block + 1));
  int index = Catalogue().FindModelForBlock(name_text, &name);
  if (index < 0) return kStateUnknownModel;
  std::memcpy(info.model_name, name.data(), sizeof info.model_name);
  const PlayerModel& m = *Catalogue().At(index);
  if (low7(16) != m.version_hi || low7(17) != m.version_lo) return kStateOtherVersion;
  // The two 7-bit halves are joined and then cut to 8 bits. Example: 2 and 16 give 272, stored as
  // 16.
  info.block_byte1 = static_cast<uint8_t>((low7(25) << 7) | low7(26));
  info.block_byte2 = low7(28);
  return kStateMarked;
}

}  // namespace

bool ReadTags(const std::string& path, FileInfo& info, bool mp3, MessageSink& sink) {
  info.Clear();
  // A DRM-wrapped file gets only the protected play time; its marking state stays 0 from Clear.
  if (CheckMp3Protection(path) == kClassMp3Drm) {
    info.play_time_cs = FileInfo::kPlayTimeProtected;
    return true;
  }
  if (!mp3) return ReadWmaInfo(path, info);
  return ReadMp3Info(path, info, sink);
}

bool ReadMp3Info(const std::string& path, FileInfo& info, MessageSink& sink) {
  // The block state is set first. A failed tag read below overrides it with 2, even when a block
  // was found.
  const Mp3TagBlock found = ReadMp3Block(path);
  info.marking_state = found.state;
  if (found.state == 0) PutBlockState(found.block, info);
  if (!ReadMp3Tags(path, info, sink)) {
    info.marking_state = kStateCannotOpen;
    return false;
  }
  return true;
}

bool ReadWmaInfo(const std::string& path, FileInfo& info) {
  // ReadWmaInfo does not clear the record. Starting at 3 means a missing "WM/Lyrics" attribute
  // leaves state 3.
  info.marking_state = kStateNoTag;
  std::optional<WmaValue> lyrics;
  if (!ReadWmaTags(path, info, &lyrics)) return false;
  if (lyrics) {
    // Example: a 69-byte value gives 8, and a 70-byte one is checked as a block.
    if (lyrics->bytes.size() <= kWmaShortLyrics) {
      info.marking_state = kStateWmaLyricsTooShort;
    } else {
      PutBlockState(lyrics->bytes, info);
    }
  }
  return true;
}

bool ReadOggInfo(const std::string& path, FileInfo& info) {
  info.Clear();
  std::optional<std::string> comment;
  if (!ReadOggTags(path, info, &comment)) return false;
  if (comment) info.marking_state = StateOfPseudoFrame(*comment, info);
  // The trailer is read only when the comment is missing or not marked. Its state replaces the
  // comment's, so a comment giving 7 and a trailer giving 5 end with 5. With neither one, the
  // state stays 0.
  if (info.marking_state != kStateMarked) {
    std::optional<std::string> trailer = ReadOggTrailer(path);
    if (trailer) info.marking_state = StateOfPseudoFrame(*trailer, info);
  }
  return true;
}

void ReadFileInfo(const std::string& path, FileInfo& info, MessageSink& sink) {
  info.Clear();
  const MusicFormat format = MusicFormatOf(path);
  if (format == MusicFormat::kOgg) {
    // The readers' results are dropped here; the caller sees only what was filled into the record.
    ReadOggInfo(path, info);
  } else {
    ReadTags(path, info, format == MusicFormat::kMp3, sink);
  }
}

}  // namespace zef
