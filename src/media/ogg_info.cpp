// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ogg_info.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/code_page.h"
#include "platform/file_identity.h"

namespace zef {

namespace {

// Looks up only the first value of `name`, and a missing comment leaves `out` untouched. The UTF-8
// value is converted to the ANSI code page before cutting, so `max_chars` counts code-page
// characters, not UTF-8 ones.
void CopyComment(vorbis_comment* vc, const char* name, char* out, size_t out_size, size_t max_chars) {
  const char* value = vorbis_comment_query(vc, name, 0);
  if (value == nullptr) return;
  std::string ansi = AnsiCodePage().FromUtf8(value);
  // Cut by characters, never splitting a double-byte one.
  size_t bytes = 0;
  // A lead byte counts as two bytes only when a byte follows it. With max_chars 7, "2003-04-05"
  // stops after 7 single-byte characters, giving "2003-04".
  for (size_t chars = 0; bytes < ansi.size() && chars < max_chars; ++chars) {
    bytes += AnsiCodePage().IsLeadByte(static_cast<uint8_t>(ansi[bytes])) && bytes + 1 < ansi.size() ? 2 : 1;
  }
  // The byte cap keeps room for the terminator, so `out_size` must be at least 1.
  bytes = std::min(bytes, out_size - 1);
  std::memcpy(out, ansi.data(), bytes);
  out[bytes] = '\0';
}

}  // namespace

bool ReadOggTags(const std::string& path, MediaInfo& info, std::optional<std::string>* zef_comment) {
  info.Clear();
  if (zef_comment != nullptr) zef_comment->reset();
  if (!IsRegularFile(path)) return false;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  // Link -1 asks vorbisfile for the current link; a null result leaves the text fields as Clear
  // left them.
  vorbis_comment* vc = ov_comment(&vf, -1);
  if (vc != nullptr) {
    CopyComment(vc, "title", info.title, sizeof info.title, 63);
    CopyComment(vc, "artist", info.artist, sizeof info.artist, 63);
    CopyComment(vc, "album", info.album, sizeof info.album, 63);
    CopyComment(vc, "comment", info.comment, sizeof info.comment, 63);
    CopyComment(vc, "date", info.year, sizeof info.year, 7);
    const char* zef = vorbis_comment_query(vc, "ZEF", 0);
    if (zef != nullptr && zef_comment != nullptr) *zef_comment = zef;
  }
  vorbis_info* vi = ov_info(&vf, -1);
  info.bit_rate = vi != nullptr ? static_cast<int32_t>(vi->bitrate_nominal) : 0;
  double seconds = ov_time_total(&vf, -1);
  // A negative total (an error) or zero gives 0; 215.37 seconds gives 21537 centiseconds.
  info.play_time_cs = seconds > 0 ? static_cast<int32_t>(seconds * 100) : 0;
  ov_clear(&vf);
  return true;
}

}  // namespace zef
