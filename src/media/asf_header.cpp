// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/asf_header.h"

#include <algorithm>
#include <cstring>

namespace zef {

const AsfHeader::Guid AsfHeader::kHeaderGuid = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const AsfHeader::Guid AsfHeader::kFilePropertiesGuid = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                        0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const AsfHeader::Guid AsfHeader::kContentEncryptionGuid = {0xFB, 0xB3, 0x11, 0x22, 0x23, 0xBD, 0xD2, 0x11,
                                                           0xB4, 0xB7, 0x00, 0xA0, 0xC9, 0x55, 0xFC, 0x6E};
const AsfHeader::Guid AsfHeader::kExtendedContentEncryptionGuid = {
    0x14, 0xE6, 0x8A, 0x29, 0x22, 0x26, 0x17, 0x4C, 0xB9, 0x35, 0xDA, 0xE0, 0x7E, 0xE9, 0x28, 0x9C};
const AsfHeader::Guid AsfHeader::kHeaderExtensionGuid = {0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11,
                                                         0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
const AsfHeader::Guid AsfHeader::kAdvancedContentEncryptionGuid = {
    0x33, 0x85, 0x05, 0x43, 0x81, 0x69, 0xE6, 0x49, 0x9B, 0x74, 0xAD, 0x12, 0xCB, 0x86, 0xD5, 0x8C};
const AsfHeader::Guid AsfHeader::kContentDescriptionGuid = {0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                            0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
const AsfHeader::Guid AsfHeader::kExtendedContentDescriptionGuid = {
    0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50};
const AsfHeader::Guid AsfHeader::kMetadataGuid = {0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48,
                                                  0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA};
const AsfHeader::Guid AsfHeader::kMetadataLibraryGuid = {0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49,
                                                         0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54};

namespace {

uint64_t Le(std::span<const uint8_t> bytes, size_t at, size_t width) {
  uint64_t v = 0;
  for (size_t i = width; i-- > 0;) v = (v << 8) | bytes[at + i];
  return v;
}

bool IsGuid(std::span<const uint8_t> bytes, size_t at, const AsfHeader::Guid& guid) {
  return std::memcmp(bytes.data() + at, guid.data(), guid.size()) == 0;
}

struct ObjectRef {
  size_t offset;
  size_t size;
};

// Walks the objects stored in [begin, end) of `bytes`, at most `count` of
// them (the walk also ends where the space ends). False when an object's
// size is below its own header or runs past `end`.
template <typename Visit>
bool WalkObjects(std::span<const uint8_t> bytes, size_t begin, size_t end, uint64_t count, Visit visit) {
  size_t at = begin;
  count = std::min<uint64_t>(count, AsfHeader::kMaxObjects);
  for (uint64_t i = 0; i < count && end - at >= AsfHeader::kObjectHeaderSize; ++i) {
    const uint64_t size = Le(bytes, at + 16, 8);
    if (size < AsfHeader::kObjectHeaderSize || size > end - at) return false;
    visit(ObjectRef{at, static_cast<size_t>(size)});
    at += static_cast<size_t>(size);
  }
  return true;
}

// The attribute objects hold records that the tag library reads one field
// after another, without looking at the object's size, and it takes the
// next object from wherever its reading stopped. A header whose records do
// not fill their object exactly (a count past the records, bytes left over,
// a value length that differs from what its type reads) would be walked
// there differently from here: it could loop over a count of 65,535
// records, and a save would write back a header built from misread
// records. Such headers are refused.
enum class RecordKind { kDescriptor, kMetadata };

// Bytes the value of a record of `type` takes when read; `declared` is the
// length the record states.
uint64_t ValueBytesRead(uint64_t type, uint64_t declared, RecordKind kind) {
  switch (type) {
    case 0:  // Unicode string
    case 1:  // bytes
    case 6:  // GUID
      return declared;
    case 2:  // BOOL: a DWORD among descriptors, a WORD among metadata records
      return kind == RecordKind::kDescriptor ? 4 : 2;
    case 3:  // DWORD
      return 4;
    case 4:  // QWORD
      return 8;
    case 5:  // WORD
      return 2;
    default:  // an unknown type: nothing is read
      return 0;
  }
}

// Whether the records of an attribute object (a 16-bit count, then the
// records) fill it exactly, each value taking the length it states.
bool RecordsFillObject(std::span<const uint8_t> bytes, ObjectRef o, RecordKind kind) {
  const size_t end = o.offset + o.size;
  size_t at = o.offset + AsfHeader::kObjectHeaderSize;
  if (end - at < 2) return false;
  uint64_t count = Le(bytes, at, 2);
  at += 2;
  for (; count > 0; --count) {
    uint64_t name = 0, type = 0, declared = 0;
    if (kind == RecordKind::kDescriptor) {
      // Name length, name, type, value length (2 bytes each but the name).
      if (end - at < 2) return false;
      name = Le(bytes, at, 2);
      if (end - at - 2 < name + 4) return false;
      type = Le(bytes, at + 2 + name, 2);
      declared = Le(bytes, at + 4 + name, 2);
      at += 6 + name;
    } else {
      // Language, stream, name length, type (2 bytes each), value length (4),
      // then the name.
      if (end - at < 12) return false;
      name = Le(bytes, at + 4, 2);
      type = Le(bytes, at + 6, 2);
      declared = Le(bytes, at + 8, 4);
      if (end - at - 12 < name) return false;
      at += 12 + name;
    }
    if (ValueBytesRead(type, declared, kind) != declared || end - at < declared) return false;
    at += declared;
  }
  return at == end;
}

// Whether the five lengths of a Content Description Object account for
// exactly the strings that follow them.
bool ContentDescriptionFillsObject(std::span<const uint8_t> bytes, ObjectRef o) {
  const size_t at = o.offset + AsfHeader::kObjectHeaderSize;
  if (o.size < AsfHeader::kObjectHeaderSize + 10) return false;
  uint64_t strings = 0;
  for (size_t i = 0; i < 5; ++i) strings += Le(bytes, at + 2 * i, 2);
  return strings == o.size - AsfHeader::kObjectHeaderSize - 10;
}

// The File Properties Object of a header that Parse accepts.
std::optional<ObjectRef> FindFileProperties(std::span<const uint8_t> header) {
  std::optional<ObjectRef> found;
  const bool ok =
      WalkObjects(header, AsfHeader::kPrefixSize, header.size(), Le(header, 24, 4), [&](ObjectRef o) {
        if (!found && IsGuid(header, o.offset, AsfHeader::kFilePropertiesGuid) &&
            o.size >= AsfHeader::kFilePropertiesSize) {
          found = o;
        }
      });
  if (!ok) return std::nullopt;
  return found;
}

}  // namespace

std::optional<uint64_t> AsfHeader::HeaderSize(std::span<const uint8_t> prefix) {
  if (prefix.size() < kPrefixSize || !IsGuid(prefix, 0, kHeaderGuid)) return std::nullopt;
  const uint64_t size = Le(prefix, 16, 8);
  if (size < kPrefixSize || size > kMaxHeaderSize) return std::nullopt;
  return size;
}

std::optional<AsfHeader> AsfHeader::Parse(std::span<const uint8_t> header) {
  std::optional<uint64_t> size = HeaderSize(header);
  if (!size || *size != header.size()) return std::nullopt;

  AsfHeader h;
  std::optional<ObjectRef> properties;
  bool nested_ok = true;
  const bool ok = WalkObjects(header, kPrefixSize, header.size(), Le(header, 24, 4), [&](ObjectRef o) {
    if (IsGuid(header, o.offset, kFilePropertiesGuid)) {
      if (!properties && o.size >= kFilePropertiesSize) properties = o;
    } else if (IsGuid(header, o.offset, kContentEncryptionGuid) ||
               IsGuid(header, o.offset, kExtendedContentEncryptionGuid)) {
      h.encrypted_ = true;
    } else if (IsGuid(header, o.offset, kExtendedContentDescriptionGuid)) {
      nested_ok &= RecordsFillObject(header, o, RecordKind::kDescriptor);
    } else if (IsGuid(header, o.offset, kContentDescriptionGuid)) {
      nested_ok &= ContentDescriptionFillsObject(header, o);
    } else if (IsGuid(header, o.offset, kHeaderExtensionGuid)) {
      // Two reserved fields, the data size, then nested objects that fill
      // exactly the data, which fills the rest of the object.
      if (o.size < 46 || Le(header, o.offset + 42, 4) != o.size - 46) {
        nested_ok = false;
        return;
      }
      const size_t begin = o.offset + 46;
      const size_t end = o.offset + o.size;
      size_t walked = begin;
      nested_ok &= WalkObjects(header, begin, end, kMaxObjects, [&](ObjectRef n) {
        walked = n.offset + n.size;
        if (IsGuid(header, n.offset, kAdvancedContentEncryptionGuid)) h.encrypted_ = true;
        if (IsGuid(header, n.offset, kMetadataGuid) || IsGuid(header, n.offset, kMetadataLibraryGuid))
          nested_ok &= RecordsFillObject(header, n, RecordKind::kMetadata);
      });
      nested_ok &= walked == end;
    }
  });
  if (!ok || !nested_ok || !properties) return std::nullopt;

  const size_t p = properties->offset;
  h.file_size_ = Le(header, p + 40, 8);
  h.play_duration_ = Le(header, p + 64, 8);
  h.preroll_ms_ = Le(header, p + 80, 8);
  h.flags_ = static_cast<uint32_t>(Le(header, p + 88, 4));
  h.max_bit_rate_ = static_cast<uint32_t>(Le(header, p + 100, 4));
  return h;
}

bool AsfHeader::SetFileSize(std::span<uint8_t> header, uint64_t file_size) {
  if (!HeaderSize(header)) return false;
  std::optional<ObjectRef> properties = FindFileProperties(header);
  if (!properties) return false;
  for (size_t i = 0; i < 8; ++i)
    header[properties->offset + 40 + i] = static_cast<uint8_t>(file_size >> (8 * i));
  return true;
}

uint64_t AsfHeader::Duration() const {
  // The preroll counts in milliseconds; a figure this large is no real
  // preroll, and multiplying it would overflow.
  if (preroll_ms_ > play_duration_ / 10000) return 0;
  return play_duration_ - preroll_ms_ * 10000;
}

}  // namespace zef
