// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/ogg_lyrics.h"

#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "lyrics/model_catalogue.h"
#include "media/ogg_comment_editor.h"
#include "platform/ascii_text.h"
#include "platform/music_file_io.h"
#include "zef/block_encoder.h"

namespace zef {

namespace {

constexpr size_t kTrailerEnd = 12;  // six size bytes and "ENDZEF"

void PutGroups4(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(0x80 | ((value >> 21) & 0x7F));
  p[1] = static_cast<uint8_t>(0x80 | ((value >> 14) & 0x7F));
  p[2] = static_cast<uint8_t>(0x80 | ((value >> 7) & 0x7F));
  p[3] = static_cast<uint8_t>(0x80 | (value & 0x7F));
}

uint32_t ReadGroups4(const uint8_t* p) {
  return ((p[0] & 0x7Fu) << 21) | ((p[1] & 0x7Fu) << 14) | ((p[2] & 0x7Fu) << 7) | (p[3] & 0x7Fu);
}

// Where a valid trailer starts ("ZEF=") and its length counted as the size
// bytes count it; nullopt when the file does not end with one.
struct TrailerPlace {
  uint64_t start = 0;
  uint32_t size = 0;  // "ZEF=" and the pseudo-frame
};

std::optional<TrailerPlace> FindTrailer(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  if (!in || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  const uint64_t file_size = static_cast<uint64_t>(st.st_size);
  if (file_size < kTrailerEnd + 4) return std::nullopt;
  uint8_t end[kTrailerEnd];
  in.seekg(static_cast<std::streamoff>(file_size - kTrailerEnd));
  in.read(reinterpret_cast<char*>(end), kTrailerEnd);
  if (!in || std::memcmp(end + 6, "ENDZEF", 6) != 0) return std::nullopt;
  const uint32_t size = ReadGroups4(end + 2);
  if (size < 4 || uint64_t{size} + kTrailerEnd > file_size) return std::nullopt;
  TrailerPlace place{file_size - kTrailerEnd - size, size};
  char mark[4];
  in.seekg(static_cast<std::streamoff>(place.start));
  in.read(mark, 4);
  if (!in || std::memcmp(mark, "ZEF=", 4) != 0) return std::nullopt;
  return place;
}

bool IsZefComment(const std::string& comment) { return PrefixEqualNoCase(comment, "ZEF=", 4); }

// Rewrites the comment header: `zef` (when not empty) first, then every old
// comment that is not a ZEF comment. `had_zef` tells whether one was there.
int RewriteComments(const std::string& path, const std::string& zef, const std::string& copy_path,
                    bool* had_zef = nullptr) {
  int code = kOggWritten;
  auto produce = [&](MusicFileIo::Output& out) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
      code = kOggCannotRead;
      return false;
    }
    OggCommentEditor editor;
    bool ok = editor.Open([in](char* buf, size_t size) { return std::fread(buf, 1, size, in); });
    if (!ok) {
      code = kOggCannotRead;
    } else {
      std::vector<std::string> old = std::move(editor.Comments());
      std::vector<std::string>& comments = editor.Comments();
      comments.clear();
      if (!zef.empty()) comments.push_back(zef);
      bool found = false;
      for (std::string& c : old) {
        if (IsZefComment(c)) {
          found = true;
        } else {
          comments.push_back(std::move(c));
        }
      }
      if (had_zef != nullptr) *had_zef = found;
      if (zef.empty() && !found) {
        ok = false;  // nothing to remove: the file stays as it is
        code = kOggCannotRead;
      } else {
        ok = editor.Write([&out](const void* data, size_t size) { return out.Write(data, size); });
        if (!ok) code = kOggTempWriteFailed;
      }
    }
    std::fclose(in);
    return ok;
  };
  MusicFileIo::Status status = MusicFileIo::Rewrite(path, produce, copy_path);
  switch (status) {
    case MusicFileIo::Status::kOk:
      return kOggWritten;
    case MusicFileIo::Status::kProduceFailed:
      return code;
    case MusicFileIo::Status::kCannotOpen:
      return kOggTempCannotCreate;
    default:
      return kOggTempWriteFailed;
  }
}

}  // namespace

std::vector<uint8_t> MakePseudoFrame(std::span<const uint8_t> block) {
  std::vector<uint8_t> frame(16 + block.size(), 0x80);
  std::memcpy(frame.data(), "USLT", 4);
  PutGroups4(&frame[4], static_cast<uint32_t>(block.size() + 6));
  frame[14] = ')';
  std::copy(block.begin(), block.end(), frame.begin() + 16);
  return frame;
}

std::optional<std::span<const uint8_t>> PseudoFrameBlock(std::span<const uint8_t> frame) {
  if (frame.size() < 16 || std::memcmp(frame.data(), "USLT", 4) != 0) return std::nullopt;
  uint32_t stated = ReadGroups4(&frame[4]);
  size_t length = stated >= 6 ? stated - 6 : 0;
  return frame.subspan(16, std::min(length, frame.size() - 16));
}

std::vector<uint8_t> MakeOggTrailer(std::span<const uint8_t> frame) {
  std::vector<uint8_t> t = {'Z', 'E', 'F', '='};
  t.insert(t.end(), frame.begin(), frame.end());
  uint8_t size[6] = {0x80, 0x80};
  PutGroups4(size + 2, static_cast<uint32_t>(frame.size() + 4));
  t.insert(t.end(), size, size + 6);
  t.insert(t.end(), {'E', 'N', 'D', 'Z', 'E', 'F'});
  return t;
}

int WriteBlockOgg(const std::string& path, std::span<const uint8_t> block, bool trailer,
                  const std::string& copy_path) {
  const std::vector<uint8_t> frame = MakePseudoFrame(block);
  if (!trailer) {
    return RewriteComments(path, "ZEF=" + std::string(frame.begin(), frame.end()), copy_path);
  }
  const std::vector<uint8_t> bytes = MakeOggTrailer(frame);
  if (!copy_path.empty() && copy_path != path) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return kOggTrailerCannotOpen;
    probe.close();
    if (MusicFileIo::WriteCopy(path, copy_path, {}, 0) != MusicFileIo::Status::kOk) return kOggTrailerCannotOpen;
    return MusicFileIo::Append(copy_path, bytes) == MusicFileIo::Status::kOk ? kOggWritten : kOggTrailerWriteFailed;
  }
  switch (MusicFileIo::Append(path, bytes)) {
    case MusicFileIo::Status::kOk:
      return kOggWritten;
    case MusicFileIo::Status::kWriteFailed:
      return kOggTrailerWriteFailed;
    default:
      return kOggTrailerCannotOpen;
  }
}

int WriteLyricsOgg(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes, int count,
                   const std::string& copy_path) {
  std::vector<uint8_t> block;
  EncodeBlockHighBit(records, record_bytes, count, block);
  return WriteBlockOgg(path, block, CurrentModelParams().IsFixedRow(), copy_path);
}

std::optional<std::string> ReadOggTrailer(const std::string& path) {
  std::optional<TrailerPlace> place = FindTrailer(path);
  if (!place) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string frame(place->size - 4, '\0');
  in.seekg(static_cast<std::streamoff>(place->start + 4));
  in.read(frame.data(), static_cast<std::streamsize>(frame.size()));
  if (!in) return std::nullopt;
  return frame;
}

bool ReadLyricsBlockOgg(const std::string& path, std::vector<uint8_t>& frame) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) == 0) {
    vorbis_comment* vc = ov_comment(&vf, -1);
    const char* value = vc != nullptr ? vorbis_comment_query(vc, "ZEF", 0) : nullptr;
    if (value != nullptr) frame.assign(value, value + std::strlen(value));
    ov_clear(&vf);
    if (value != nullptr) return true;
  }
  std::optional<std::string> trailer = ReadOggTrailer(path);
  if (!trailer) return false;
  frame.assign(trailer->begin(), trailer->end());
  return true;
}

bool RemoveZefComment(const std::string& path) {
  bool had = false;
  return RewriteComments(path, "", "", &had) == kOggWritten && had;
}

bool RemoveZefTrailer(const std::string& path) {
  std::optional<TrailerPlace> place = FindTrailer(path);
  if (!place) return false;
  return MusicFileIo::Truncate(path, place->start) == MusicFileIo::Status::kOk;
}

}  // namespace zef
