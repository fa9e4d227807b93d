// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/mp3_lyrics.h"

#include <sys/stat.h>

#include <array>
#include <fstream>

#include "platform/music_file_io.h"
#include "zef/block_decoder.h"
#include "zef/block_encoder.h"
#include "zef/ogg_lyrics.h"
#include "zef/wma_lyrics.h"
#include "platform/file_extension.h"

namespace zef {

namespace {

int CodeOf(MusicFileIo::Status status) {
  switch (status) {
    case MusicFileIo::Status::kOk:
      return kWriteOk;
    case MusicFileIo::Status::kWriteFailed:
      return kWriteFailed;
    case MusicFileIo::Status::kReadOnlyFailed:
      return kWriteReadOnly;
    case MusicFileIo::Status::kCannotOpen:
    case MusicFileIo::Status::kOutOfRange:
    case MusicFileIo::Status::kProduceFailed:
      break;
  }
  return kWriteCannotOpen;
}

// The tag header and frame area of an MP3 file.
struct TagRead {
  bool opened = false;
  std::array<uint8_t, kId3HeaderSize> head{};
  std::optional<Id3v2Header> header;
  std::vector<uint8_t> area;
  bool complete = false;  // the whole frame area could be read
};

TagRead ReadTag(const std::string& path) {
  TagRead t;
  std::ifstream in(path, std::ios::binary);
  if (!in) return t;
  t.opened = true;
  in.read(reinterpret_cast<char*>(t.head.data()), kId3HeaderSize);
  if (in.gcount() != static_cast<std::streamsize>(kId3HeaderSize)) return t;
  t.header = Id3v2Header::Parse(t.head);
  if (!t.header) return t;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || uint64_t{t.header->size} + kId3HeaderSize > uint64_t(st.st_size)) {
    return t;  // the file is shorter than its tag claims
  }
  t.area.resize(t.header->size);
  in.read(reinterpret_cast<char*>(t.area.data()), static_cast<std::streamsize>(t.area.size()));
  t.complete = in.gcount() == static_cast<std::streamsize>(t.area.size());
  return t;
}

}  // namespace

namespace {

// Writes `tag` in place over the old tag of the same size, or makes the file
// the tag followed by its own bytes from `tail_from` on.
int PutTag(const std::string& path, std::vector<uint8_t>& tag, bool in_place, uint64_t tail_from,
           const std::string& copy_path) {
  if (tag.size() < kId3HeaderSize) return kWriteFailed;
  PutSyncsafe(&tag[6], static_cast<uint32_t>(tag.size() - kId3HeaderSize));
  if (in_place) tail_from = tag.size();
  if (!copy_path.empty() && copy_path != path) {
    return CodeOf(MusicFileIo::WriteCopy(path, copy_path, tag, tail_from));
  }
  if (in_place) return CodeOf(MusicFileIo::WriteInPlace(path, 0, tag));
  return CodeOf(MusicFileIo::Replace(path, tag, tail_from));
}

}  // namespace

int WriteTag(const std::string& path, std::vector<uint8_t>& tag, int64_t old_tag_size,
             const std::string& copy_path) {
  const uint64_t tail_from = old_tag_size > 0 ? static_cast<uint64_t>(old_tag_size) + kId3HeaderSize : 0;
  return PutTag(path, tag, old_tag_size < 0, tail_from, copy_path);
}

int WriteBlockMp3(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path) {
  TagRead t = ReadTag(path);
  if (!t.opened) return kWriteCannotOpen;

  if (!t.header || t.header->size == 0) {
    // No tag: a new one with the lyrics frame and padding goes in front (in
    // place of a bare header without frames, when there is one).
    std::vector<uint8_t> frame = MakeLyricsFrame(block);
    std::vector<uint8_t> tag(kId3HeaderSize + frame.size() + kNewTagPadding, 0);
    tag[0] = 'I';
    tag[1] = 'D';
    tag[2] = '3';
    tag[3] = 3;
    std::copy(frame.begin(), frame.end(), tag.begin() + kId3HeaderSize);
    return PutTag(path, tag, false, t.header ? kId3HeaderSize : 0, copy_path);
  }

  const Id3v2Header& h = *t.header;
  if (!t.complete) return kWriteCannotOpen;
  if (!h.CanRewrite()) return kWriteTagNotRewritable;

  const std::vector<uint8_t> frame = MakeLyricsFrame(block, h.major);
  const Id3v2FrameWalk walk = WalkFrames(t.area, h);
  std::vector<uint8_t> area(t.area.begin(), t.area.begin() + static_cast<std::ptrdiff_t>(walk.frames_start));
  bool replaced = false;
  for (const Id3v2Frame& f : walk.frames) {
    if (f.Is("USLT")) {
      area.insert(area.end(), frame.begin(), frame.end());
      replaced = true;
    } else {
      auto from = t.area.begin() + static_cast<std::ptrdiff_t>(f.offset);
      area.insert(area.end(), from, from + static_cast<std::ptrdiff_t>(f.size));
    }
  }
  if (!replaced) area.insert(area.end(), frame.begin(), frame.end());
  if (walk.broken) {
    // Bytes the walk could not understand are kept, behind the new frame.
    area.insert(area.end(), t.area.begin() + static_cast<std::ptrdiff_t>(walk.end), t.area.end());
  }

  std::vector<uint8_t> tag(t.head.begin(), t.head.end());
  if (area.size() < t.area.size()) {
    tag.insert(tag.end(), area.begin(), area.end());
    tag.resize(kId3HeaderSize + t.area.size(), 0);
    return PutTag(path, tag, true, 0, copy_path);
  }
  // A footer would have to follow the padding directly; the grown tag drops
  // it (it only repeats the header) together with its flag.
  uint64_t tail_from = kId3HeaderSize + uint64_t{h.size};
  if (h.HasFooter()) {
    tag[5] = static_cast<uint8_t>(tag[5] & ~0x10);
    tail_from += kId3HeaderSize;
  }
  tag.insert(tag.end(), area.begin(), area.end());
  tag.resize(tag.size() + kNewTagPadding, 0);
  return PutTag(path, tag, false, tail_from, copy_path);
}

int WriteLyricsMp3Wma(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes,
                      int count, const std::string& copy_path) {
  {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return kWriteCannotOpen;
  }
  std::vector<uint8_t> block;
  EncodeBlockPlain(records, record_bytes, count, block);
  // ASF files take the same attribute: an ID3v2 tag in front would make
  // them unreadable.
  if (HasExtension(path, "wma") || HasExtension(path, "asf")) return WriteLyricsWma(path, block, copy_path);
  return WriteBlockMp3(path, block, copy_path);
}

bool RemoveLyricsMp3(const std::string& path) {
  TagRead t = ReadTag(path);
  if (!t.header || t.header->size == 0 || !t.complete || !t.header->CanRewrite()) return false;
  const Id3v2FrameWalk walk = WalkFrames(t.area, *t.header);
  for (const Id3v2Frame& f : walk.frames) {
    if (!f.Is("USLT")) continue;
    std::vector<uint8_t> rest(t.area.begin() + static_cast<std::ptrdiff_t>(f.offset + f.size), t.area.end());
    rest.resize(t.area.size() - f.offset, 0);
    return MusicFileIo::WriteInPlace(path, kId3HeaderSize + f.offset, rest) == MusicFileIo::Status::kOk;
  }
  return false;
}

bool RemoveLyrics(const std::string& path) {
  if (HasExtension(path, "mp3")) return RemoveLyricsMp3(path);
  if (HasExtension(path, "ogg")) {
    // Both forms go: a file never keeps a second block.
    bool comment = RemoveZefComment(path);
    bool trailer = RemoveZefTrailer(path);
    return comment || trailer;
  }
  if (HasExtension(path, "wma") || HasExtension(path, "asf")) return RemoveLyricsWma(path);
  return false;
}

Mp3TagBlock ReadMp3Block(const std::string& path) {
  Mp3TagBlock out;
  TagRead t = ReadTag(path);
  if (!t.opened) {
    out.state = kStateCannotOpen;
    return out;
  }
  if (!t.header || t.header->size == 0) {
    out.state = kStateNoTag;
    return out;
  }
  std::optional<std::span<const uint8_t>> block = FindLyricsBlock(t.area, *t.header);
  if (!block) {
    out.state = kStateNoBlock;
    return out;
  }
  out.block.assign(block->begin(), block->end());
  return out;
}

}  // namespace zef
