// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/id3v2_upgrade.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>

#include <memory>

#include "zef/lyrics_frame.h"

namespace zef {

namespace {

TagLib::ByteVector Vector(std::span<const uint8_t> bytes) {
  return TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
}

std::vector<uint8_t> Bytes(const TagLib::ByteVector& v) { return std::vector<uint8_t>(v.begin(), v.end()); }

bool IsIdChar(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// One frame of the old tag: where it lies in the (decoded) area and its
// identifier.
struct RawFrame {
  std::string id;
  size_t offset = 0;
  size_t size = 0;  // header and data
};

// Walks every frame of `area` by the rules of version `major`: 2 has
// six-byte frame headers (three-letter identifier, 24-bit size), 3 plain
// 32-bit sizes, 4 syncsafe ones. The walk must end in padding (zero bytes
// to the end) or exactly at the end; anything else is a problem.
std::vector<RawFrame> WalkRaw(std::span<const uint8_t> area, const Id3v2Header& h, std::string& problem) {
  std::vector<RawFrame> frames;
  const size_t id_size = h.major == 2 ? 3 : 4;
  const size_t head = h.major == 2 ? 6 : kId3FrameHeaderSize;
  size_t at = 0;
  if (h.major > 2 && h.HasExtendedHeader()) {
    const Id3v2FrameWalk walk = WalkFrames(area, h);
    if (walk.bad_extended_header) {
      problem = "its extended header claims more bytes than the tag holds";
      return frames;
    }
    at = walk.frames_start;
  }
  while (at < area.size()) {
    if (area[at] == 0) {
      for (size_t i = at; i < area.size(); ++i) {
        if (area[i] != 0) {
          problem = "it holds bytes that are no frame after its padding began (at byte " +
                    std::to_string(at + kId3HeaderSize) + ")";
          return frames;
        }
      }
      break;
    }
    RawFrame f;
    f.offset = at;
    bool valid = area.size() - at >= head;
    for (size_t i = 0; valid && i < id_size; ++i) valid = IsIdChar(area[at + i]);
    if (!valid) {
      problem = "it holds bytes that are no frame at byte " + std::to_string(at + kId3HeaderSize);
      return frames;
    }
    f.id.assign(reinterpret_cast<const char*>(&area[at]), id_size);
    const uint8_t* s = &area[at + id_size];
    uint64_t data = h.major == 2 ? (uint64_t{s[0]} << 16) | (uint64_t{s[1]} << 8) | s[2]
                    : h.major == 4
                        ? ReadSyncsafe(s)
                        : (uint64_t{s[0]} << 24) | (uint64_t{s[1]} << 16) | (uint64_t{s[2]} << 8) | s[3];
    if (data == 0) {
      problem = "its frame " + f.id + " is empty";
      return frames;
    }
    if (data > area.size() - at - head) {
      problem = "its frame " + f.id + " claims " + std::to_string(data) + " bytes, more than the tag holds";
      return frames;
    }
    f.size = head + static_cast<size_t>(data);
    frames.push_back(f);
    at += f.size;
  }
  return frames;
}

std::string VersionText(const Id3v2Header& h) {
  return "2." + std::to_string(h.major) + (h.Unsynchronised() ? ", unsynchronised" : "");
}

// Whether the tag library carries `raw` (a whole frame of a tag with
// header `tag_header`) into a version 2.3 tag.
bool CarriedInto23(const TagLib::ByteVector& raw, const TagLib::ID3v2::Header& tag_header) {
  TagLib::ID3v2::Frame* frame = TagLib::ID3v2::FrameFactory::instance()->createFrame(raw, &tag_header);
  if (frame == nullptr) return false;
  if (frame->frameID().size() != 4) {
    delete frame;
    return false;
  }
  TagLib::ID3v2::Tag alone;
  alone.addFrame(frame);  // the tag owns it now
  const TagLib::ByteVector rendered = alone.render(TagLib::ID3v2::v3);
  std::optional<Id3v2Header> h = Id3v2Header::Parse(Bytes(rendered.mid(0, kId3HeaderSize)));
  if (!h || rendered.size() < kId3HeaderSize + h->size) return false;
  const std::vector<uint8_t> area = Bytes(rendered.mid(kId3HeaderSize, h->size));
  return !WalkFrames(area, *h).frames.empty();
}

}  // namespace

std::vector<uint8_t> ReadableArea(const Id3v2Header& header, std::span<const uint8_t> area) {
  if (header.major == 3 && header.Unsynchronised())
    return Bytes(TagLib::ID3v2::SynchData::decode(Vector(area)));
  return std::vector<uint8_t>(area.begin(), area.end());
}

Id3v2Upgrade UpgradeTag(const Id3v2Header& header, std::span<const uint8_t> raw_area) {
  Id3v2Upgrade up;
  up.from = VersionText(header);
  if (header.major < 2 || header.major > 4) {
    up.problem = "its ID3v2 tag is of version 2." + std::to_string(header.major) + ", which no reader knows";
    return up;
  }
  if (header.major == 2 && (header.flags & 0x40) != 0) {
    up.problem = "its version 2.2 tag is compressed, which no reader can undo";
    return up;
  }
  // Versions 2 and 3 unsynchronise the whole tag; version 4 each frame,
  // which the library undoes frame by frame.
  Id3v2Header h = header;
  std::vector<uint8_t> area(raw_area.begin(), raw_area.end());
  if (h.major < 4 && h.Unsynchronised()) {
    area = Bytes(TagLib::ID3v2::SynchData::decode(Vector(area)));
    h.flags = static_cast<uint8_t>(h.flags & ~0x80);
  }
  const std::vector<RawFrame> frames = WalkRaw(area, h, up.problem);
  if (!up.problem.empty()) {
    up.problem = "its ID3v2 tag (" + up.from + ") cannot be read whole: " + up.problem;
    return up;
  }

  // The tag again without lyrics frames that hold a ZEF block, decoded.
  std::vector<uint8_t> tag = {'I', 'D', '3', h.major, h.revision, static_cast<uint8_t>(h.flags & ~0x10),
                              0,   0,   0,   0};
  const size_t frames_start = frames.empty() ? area.size() : frames.front().offset;
  tag.insert(tag.end(), area.begin(), area.begin() + static_cast<std::ptrdiff_t>(frames_start));
  TagLib::ID3v2::Header tag_header;
  std::vector<RawFrame> kept;
  for (const RawFrame& f : frames) {
    Id3v2Frame walked;
    walked.offset = f.offset;
    walked.size = f.size;
    std::copy(f.id.begin(), f.id.end(), walked.id.begin());
    if (h.major > 2 && HoldsZefBlock(area, walked)) {
      ++up.zef_frames;
      continue;
    }
    tag.insert(tag.end(), area.begin() + static_cast<std::ptrdiff_t>(f.offset),
               area.begin() + static_cast<std::ptrdiff_t>(f.offset + f.size));
    kept.push_back(f);
  }
  PutSyncsafe(&tag[6], static_cast<uint32_t>(tag.size() - kId3HeaderSize));
  tag_header.setData(Vector(std::span<const uint8_t>(tag).first(kId3HeaderSize)));
  for (const RawFrame& f : kept) {
    const TagLib::ByteVector raw = Vector(std::span<const uint8_t>(area).subspan(f.offset, f.size));
    if (!CarriedInto23(raw, tag_header)) up.dropped.push_back(f.id);
  }

  // The whole tag through the library: read, rendered as version 2.3.
  tag.resize(tag.size() + 128, 0);  // no ID3v1 or APE tag can seem to end it
  TagLib::ByteVectorStream stream(Vector(tag));
  TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
  TagLib::ID3v2::Tag* read = file.isValid() ? file.ID3v2Tag(false) : nullptr;
  if (read == nullptr) {
    up.problem = "its ID3v2 tag (" + up.from + ") cannot be read by the tag library";
    return up;
  }
  const TagLib::ByteVector rendered = read->render(TagLib::ID3v2::v3);
  std::optional<Id3v2Header> out = Id3v2Header::Parse(Bytes(rendered.mid(0, kId3HeaderSize)));
  if (!out || out->major != 3 || rendered.size() < kId3HeaderSize + out->size) {
    up.problem = "the tag library could not render its ID3v2 tag as version 2.3";
    return up;
  }
  std::vector<uint8_t> area23 = Bytes(rendered.mid(kId3HeaderSize, out->size));
  const Id3v2FrameWalk walk = WalkFrames(area23, *out);
  if (walk.broken) {
    up.problem = "the tag library rendered an ID3v2 tag that cannot be walked";
    return up;
  }
  area23.resize(walk.end);
  up.area = std::move(area23);
  up.ok = true;
  return up;
}

}  // namespace zef
