// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ogg_info.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "platform/file_identity.h"
#include "zef/block_decoder.h"
#include "zef/ogg_lyrics.h"

namespace zef {

namespace {

void CopyComment(vorbis_comment* vc, const char* name, char* out, size_t out_size, size_t max_chars) {
  const char* value = vorbis_comment_query(vc, name, 0);
  if (value == nullptr) return;
  std::string ansi = AnsiCodePage().FromUtf8(value);
  // Cut by characters, never splitting a double-byte one.
  size_t bytes = 0;
  for (size_t chars = 0; bytes < ansi.size() && chars < max_chars; ++chars) {
    bytes += AnsiCodePage().IsLeadByte(static_cast<uint8_t>(ansi[bytes])) && bytes + 1 < ansi.size() ? 2 : 1;
  }
  bytes = std::min(bytes, out_size - 1);
  std::memcpy(out, ansi.data(), bytes);
  out[bytes] = '\0';
}

// The marking state of a pseudo-frame's first bytes, as the music list reads
// it: 0x80 bytes count as zero, "USLT" must lie in the first 80 bytes.
int StateOfPseudoFrame(std::string_view value, FileInfo& info) {
  std::string bytes(value);
  for (char& c : bytes) {
    if (static_cast<uint8_t>(c) == 0x80) c = '\0';
  }
  const size_t window = std::min<size_t>(bytes.size(), 80);
  size_t uslt = std::string_view(bytes.data(), window).find("USLT");
  if (uslt == std::string_view::npos) return kStateNoBlock;
  const size_t block = uslt + 16;
  if (bytes.size() < block + 29) return kStateNoBlock;
  auto low7 = [&](size_t at) {
    uint8_t b = static_cast<uint8_t>(bytes[block + at]);
    return static_cast<uint8_t>(b > 128 ? b - 128 : b);
  };
  std::array<char, 16> name{};
  std::string_view name_text(bytes.data() + block + 1, std::strlen(bytes.c_str() + block + 1));
  int index = Catalogue().FindModelForBlock(name_text, &name);
  if (index < 0) return kStateUnknownModel;
  std::memcpy(info.model_name, name.data(), sizeof info.model_name);
  const PlayerModel& m = *Catalogue().At(index);
  if (low7(16) != m.version_hi || low7(17) != m.version_lo) return kStateOtherVersion;
  info.block_byte1 = static_cast<uint8_t>((low7(25) << 7) | low7(26));
  info.block_byte2 = low7(28);
  return kStateMarked;
}

}  // namespace

bool ReadOggInfo(const std::string& path, FileInfo& info) {
  info.Clear();
  if (!IsRegularFile(path)) return false;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_comment* vc = ov_comment(&vf, -1);
  if (vc != nullptr) {
    CopyComment(vc, "title", info.title, sizeof info.title, 63);
    CopyComment(vc, "artist", info.artist, sizeof info.artist, 63);
    CopyComment(vc, "album", info.album, sizeof info.album, 63);
    CopyComment(vc, "comment", info.comment, sizeof info.comment, 63);
    CopyComment(vc, "date", info.year, sizeof info.year, 7);
  }
  vorbis_info* vi = ov_info(&vf, -1);
  info.bit_rate = vi != nullptr ? static_cast<int32_t>(vi->bitrate_nominal) : 0;
  double seconds = ov_time_total(&vf, -1);
  info.play_time_cs = seconds > 0 ? static_cast<int32_t>(seconds * 100) : 0;

  const char* zef = vc != nullptr ? vorbis_comment_query(vc, "ZEF", 0) : nullptr;
  if (zef != nullptr) info.marking_state = StateOfPseudoFrame(zef, info);
  ov_clear(&vf);

  if (info.marking_state != kStateMarked) {
    std::optional<std::string> trailer = ReadOggTrailer(path);
    if (trailer) info.marking_state = StateOfPseudoFrame(*trailer, info);
  }
  return true;
}

}  // namespace zef
