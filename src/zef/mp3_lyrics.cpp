// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/mp3_lyrics.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>

#include "media/music_format.h"
#include "platform/file_identity.h"
#include "platform/music_file_io.h"
#include "zef/block_decoder.h"
#include "zef/block_encoder.h"
#include "zef/id3v2_upgrade.h"
#include "zef/ogg_lyrics.h"
#include "zef/wma_lyrics.h"

namespace zef {

namespace {

int CodeOf(MusicFileIo::Status status, WriteReport* report) {
  if (status != MusicFileIo::Status::kOk && report != nullptr) {
    report->problem = MusicFileIo::Explain(status, errno);
  }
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

void Tell(WriteReport* report, std::string problem) {
  if (report != nullptr) report->problem = std::move(problem);
}

// The tag header and frame area of an MP3 file.
struct TagRead {
  bool opened = false;
  std::array<uint8_t, kId3HeaderSize> head{};
  std::optional<Id3v2Header> header;
  std::vector<uint8_t> area;
  bool complete = false;  // the whole frame area could be read
  uint64_t file_size = 0;
};

TagRead ReadTag(const std::string& path) {
  TagRead t;
  if (!IsRegularFile(path)) return t;
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  if (!in || ::stat(path.c_str(), &st) != 0) return t;
  t.opened = true;
  t.file_size = static_cast<uint64_t>(st.st_size);
  in.read(reinterpret_cast<char*>(t.head.data()), kId3HeaderSize);
  if (in.gcount() != static_cast<std::streamsize>(kId3HeaderSize)) return t;
  t.header = Id3v2Header::Parse(t.head);
  if (!t.header) return t;
  if (uint64_t{t.header->size} + kId3HeaderSize > t.file_size) return t;  // shorter than its tag claims
  t.area.resize(t.header->size);
  in.read(reinterpret_cast<char*>(t.area.data()), static_cast<std::streamsize>(t.area.size()));
  t.complete = in.gcount() == static_cast<std::streamsize>(t.area.size());
  return t;
}

// Why a tag that is there cannot be walked, or an empty text when it can
// (a tag of a kind that must be upgraded first is walked after that).
std::string TagProblem(const TagRead& t) {
  const Id3v2Header& h = *t.header;
  if (!t.complete) {
    return "its ID3v2 tag claims " + std::to_string(uint64_t{h.size} + kId3HeaderSize) +
           " bytes, but the file has only " + std::to_string(t.file_size);
  }
  if (h.CanRewrite() && WalkFrames(t.area, h).bad_extended_header) {
    return "its ID3v2 extended header claims more bytes than the tag holds";
  }
  return "";
}

// Writes `tag` over the old tag of the same size, only the bytes that
// differ (one write call), or makes a copy of the file with it.
int PutTagInPlace(const std::string& path, const TagRead& old, const std::vector<uint8_t>& tag,
                  const std::string& copy_path, WriteReport* report) {
  if (!copy_path.empty() && copy_path != path) {
    return CodeOf(MusicFileIo::WriteCopy(path, copy_path, tag, tag.size()), report);
  }
  std::vector<uint8_t> before(old.head.begin(), old.head.end());
  before.insert(before.end(), old.area.begin(), old.area.end());
  size_t first = 0;
  while (first < tag.size() && tag[first] == before[first]) ++first;
  if (first == tag.size()) return kWriteOk;
  size_t last = tag.size();
  while (last > first && tag[last - 1] == before[last - 1]) --last;
  return CodeOf(
      MusicFileIo::WriteInPlace(path, first, std::span<const uint8_t>(tag).subspan(first, last - first)),
      report);
}

// Makes the file `tag` followed by its own bytes from `tail_from` on.
int PutTagInFront(const std::string& path, std::vector<uint8_t>& tag, uint64_t tail_from,
                  const std::string& copy_path, WriteReport* report) {
  PutSyncsafe(&tag[6], static_cast<uint32_t>(tag.size() - kId3HeaderSize));
  if (!copy_path.empty() && copy_path != path) {
    return CodeOf(MusicFileIo::WriteCopy(path, copy_path, tag, tail_from), report);
  }
  return CodeOf(MusicFileIo::Replace(path, tag, tail_from), report);
}

// The new frame area: the frames of `area` in order with every lyrics
// frame replaced by `frame` (or, without a frame, every lyrics frame that
// holds a ZEF block left out), `frame` after the others when there was no
// lyrics frame, and bytes the walk could not understand kept behind.
std::vector<uint8_t> RebuildArea(const std::vector<uint8_t>& area, const Id3v2Header& h,
                                 const std::vector<uint8_t>* frame, WriteReport* report, int* removed) {
  const Id3v2FrameWalk walk = WalkFrames(area, h);
  std::vector<uint8_t> out(area.begin(), area.begin() + static_cast<std::ptrdiff_t>(walk.frames_start));
  bool replaced = false;
  for (const Id3v2Frame& f : walk.frames) {
    const bool ours = HoldsZefBlock(area, f);
    if (frame != nullptr && f.Is("USLT")) {
      out.insert(out.end(), frame->begin(), frame->end());
      replaced = true;
      if (!ours && report != nullptr) report->replaced_lyrics.push_back(LyricsLanguage(area, f));
      continue;
    }
    if (frame == nullptr && ours) {
      ++*removed;
      continue;
    }
    auto from = area.begin() + static_cast<std::ptrdiff_t>(f.offset);
    out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(f.size));
  }
  if (frame != nullptr && !replaced) out.insert(out.end(), frame->begin(), frame->end());
  if (walk.broken) out.insert(out.end(), area.begin() + static_cast<std::ptrdiff_t>(walk.end), area.end());
  return out;
}

// A tag of a kind that cannot be rewritten frame by frame (version 2.2, or
// unsynchronised as a whole), upgraded to version 2.3 and written with
// `block`'s lyrics frame, or without its ZEF blocks when there is no
// block, in one rewrite of the file. Without a block and without a ZEF
// block to remove, the file is left alone and `removed` stays 0.
int WriteUpgraded(const std::string& path, const TagRead& t, const std::span<const uint8_t>* block,
                  const std::string& copy_path, WriteReport* report, int* removed) {
  const Id3v2Header& h = *t.header;
  Id3v2Upgrade up = UpgradeTag(h, t.area);
  if (!up.ok) {
    Tell(report, up.problem);
    return kWriteTagNotRewritable;
  }
  *removed = up.zef_frames;
  if (block == nullptr && up.zef_frames == 0) return kWriteOk;
  Id3v2Header v3;
  std::vector<uint8_t> frame;
  if (block != nullptr) frame = MakeLyricsFrame(*block, 3);
  int ignored = 0;
  const std::vector<uint8_t> area =
      RebuildArea(up.area, v3, block != nullptr ? &frame : nullptr, report, &ignored);
  std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  tag.insert(tag.end(), area.begin(), area.end());
  // The file keeps its size when the new frames fit the old tag.
  tag.resize(area.size() < t.area.size() ? kId3HeaderSize + t.area.size() : tag.size() + kNewTagPadding, 0);
  const uint64_t tail_from = kId3HeaderSize + uint64_t{h.size} + (h.HasFooter() ? kId3HeaderSize : 0);
  const int code = PutTagInFront(path, tag, tail_from, copy_path, report);
  if (code == kWriteOk && report != nullptr) {
    report->upgraded_from = up.from;
    report->dropped_frames = up.dropped;
  }
  return code;
}

}  // namespace

int WriteTag(const std::string& path, std::vector<uint8_t>& tag, int64_t old_tag_size,
             const std::string& copy_path) {
  if (tag.size() < kId3HeaderSize) return kWriteFailed;
  if (old_tag_size < 0) {
    PutSyncsafe(&tag[6], static_cast<uint32_t>(tag.size() - kId3HeaderSize));
    if (!copy_path.empty() && copy_path != path) {
      return CodeOf(MusicFileIo::WriteCopy(path, copy_path, tag, tag.size()), nullptr);
    }
    return CodeOf(MusicFileIo::WriteInPlace(path, 0, tag), nullptr);
  }
  const uint64_t tail_from = old_tag_size > 0 ? static_cast<uint64_t>(old_tag_size) + kId3HeaderSize : 0;
  return PutTagInFront(path, tag, tail_from, copy_path, nullptr);
}

int WriteBlockMp3(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path,
                  WriteReport* report) {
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
    return PutTagInFront(path, tag, t.header ? kId3HeaderSize : 0, copy_path, report);
  }

  const Id3v2Header& h = *t.header;
  if (std::string problem = TagProblem(t); !problem.empty()) {
    Tell(report, problem);
    return t.complete ? kWriteTagNotRewritable : kWriteCannotOpen;
  }
  int removed = 0;
  if (!h.CanRewrite()) return WriteUpgraded(path, t, &block, copy_path, report, &removed);

  const std::vector<uint8_t> frame = MakeLyricsFrame(block, h.major);
  const std::vector<uint8_t> area = RebuildArea(t.area, h, &frame, report, &removed);

  std::vector<uint8_t> tag(t.head.begin(), t.head.end());
  if (area.size() < t.area.size()) {
    tag.insert(tag.end(), area.begin(), area.end());
    tag.resize(kId3HeaderSize + t.area.size(), 0);
    return PutTagInPlace(path, t, tag, copy_path, report);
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
  return PutTagInFront(path, tag, tail_from, copy_path, report);
}

int WriteLyricsMp3Wma(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes,
                      int count, int bit_rate_kbps, const std::string& copy_path, WriteReport* report) {
  {
    if (!IsRegularFile(path)) return kWriteCannotOpen;
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return kWriteCannotOpen;
  }
  std::vector<uint8_t> block;
  EncodeBlockPlain(records, record_bytes, count, bit_rate_kbps, block);
  if (report != nullptr) report->block = block;
  // ASF files take the same attribute: an ID3v2 tag in front would make
  // them unreadable.
  if (IsWmaContainer(MusicFormatOf(path))) return WriteLyricsWma(path, block, copy_path, report);
  return WriteBlockMp3(path, block, copy_path, report);
}

bool RemoveLyricsMp3(const std::string& path, WriteReport* report) {
  TagRead t = ReadTag(path);
  if (!t.header || t.header->size == 0) return false;
  if (std::string problem = TagProblem(t); !problem.empty()) {
    Tell(report, problem);
    return false;
  }
  int removed = 0;
  if (!t.header->CanRewrite())
    return WriteUpgraded(path, t, nullptr, "", report, &removed) == kWriteOk && removed > 0;
  std::vector<uint8_t> area = RebuildArea(t.area, *t.header, nullptr, nullptr, &removed);
  if (removed == 0) return false;
  // The frames after a removed one move up; the tag keeps its size and
  // ends in that many more zero bytes.
  std::vector<uint8_t> tag(t.head.begin(), t.head.end());
  tag.insert(tag.end(), area.begin(), area.end());
  tag.resize(kId3HeaderSize + t.area.size(), 0);
  return PutTagInPlace(path, t, tag, "", report) == kWriteOk;
}

bool RemoveLyrics(const std::string& path, WriteReport* report) {
  if (!IsRegularFile(path)) return false;
  switch (MusicFormatOf(path)) {
    case MusicFormat::kMp3:
      return RemoveLyricsMp3(path, report);
    case MusicFormat::kOgg:
      return RemoveLyricsOgg(path, report);
    case MusicFormat::kWma:
    case MusicFormat::kAsf:
      return RemoveLyricsWma(path);
    default:
      return false;
  }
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
    out.empty_tag = t.header.has_value();
    return out;
  }
  // An unsynchronised version 2.3 tag is read decoded.
  Id3v2Header h = *t.header;
  const std::vector<uint8_t> area = ReadableArea(h, t.area);
  if (h.major == 3) h.flags = static_cast<uint8_t>(h.flags & ~0x80);
  out.other_lyrics = OtherLyrics(area, h);
  std::optional<std::span<const uint8_t>> block = FindLyricsBlock(area, h);
  if (!block) {
    out.state = kStateNoBlock;
    return out;
  }
  out.block.assign(block->begin(), block->end());
  return out;
}

}  // namespace zef
