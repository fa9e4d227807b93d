// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace zef {

// The facts of an ASF (WMA) header object that the tag library does not
// hand out: the File Properties Object's figures and whether the content is
// encrypted. All numbers in the file are little-endian; a GUID is stored
// with its first three fields little-endian.
//
// Header object:
//   0  16  GUID 75B22630-668E-11CF-A6D9-00AA0062CE6C
//   16  8  object size (the whole header object, this prefix included)
//   24  4  number of child objects
//   28  2  reserved (1, 2)
//   30  .  child objects, each: GUID 16, size 8 (itself included), data
// File Properties Object (GUID 8CABDCA1-A947-11CF-8EE4-00C00C205365), from
// the object's start:
//   24 file id 16   40 file size 8   48 creation date 8   56 packet count 8
//   64 play duration 8 (100 ns)   72 send duration 8   80 preroll 8 (ms)
//   88 flags 4 (bit 0 broadcast, bit 1 seekable)   92 min packet size 4
//   96 max packet size 4   100 max bit rate 4 (bit/s)   104 end
// Encryption is any of: a Content Encryption Object
// (2211B3FB-BD23-11D2-B4B7-00A0C955FC6E) or an Extended Content Encryption
// Object (298AE614-2622-4C17-B935-DAE07EE9289C) among the children, or an
// Advanced Content Encryption Object (43058533-6981-49E6-9B74-AD12CB86D58C)
// inside the Header Extension Object (5FBF03B5-A92E-11CF-8EE3-00C00C205365,
// whose nested objects start 46 bytes in, after a reserved GUID, a reserved
// WORD and their byte count as a DWORD).
class AsfHeader {
 public:
  using Guid = std::array<uint8_t, 16>;

  static constexpr size_t kPrefixSize = 30;
  static constexpr size_t kObjectHeaderSize = 24;
  static constexpr size_t kFilePropertiesSize = 104;
  // A header object larger than this is refused: real headers are a few
  // kilobytes, or some megabytes with cover pictures.
  static constexpr uint64_t kMaxHeaderSize = 64u << 20;
  // At most this many child objects are looked at (each takes at least 24
  // bytes, so a real header never comes near it).
  static constexpr uint32_t kMaxObjects = 100000;

  static const Guid kHeaderGuid;
  static const Guid kFilePropertiesGuid;
  static const Guid kContentEncryptionGuid;
  static const Guid kExtendedContentEncryptionGuid;
  static const Guid kHeaderExtensionGuid;
  static const Guid kAdvancedContentEncryptionGuid;
  static const Guid kContentDescriptionGuid;
  static const Guid kExtendedContentDescriptionGuid;
  static const Guid kMetadataGuid;         // inside the Header Extension Object
  static const Guid kMetadataLibraryGuid;  // likewise

  // The header object's size from the first 30 bytes of a file; nothing
  // when they are not an ASF header object or the size is below 30 or above
  // kMaxHeaderSize.
  static std::optional<uint64_t> HeaderSize(std::span<const uint8_t> prefix);

  // Reads the whole header object (exactly its size). Nothing when the
  // prefix is wrong, a child object's size is below 24 or runs past the
  // header, the records of an attribute object (Extended Content
  // Description, Metadata, Metadata Library) or the strings of the Content
  // Description Object do not fill their object exactly (a value's length
  // must also be the one its type reads), the Header Extension Object's
  // nested objects do not fill its data exactly, or there is no complete
  // File Properties Object. The tag library reads those objects field by
  // field and would walk such a header differently.
  static std::optional<AsfHeader> Parse(std::span<const uint8_t> header);

  // Stores `file_size` into the File Properties Object of `header` (a
  // header that Parse accepts). False when there is none.
  static bool SetFileSize(std::span<uint8_t> header, uint64_t file_size);

  uint64_t file_size() const { return file_size_; }
  uint64_t play_duration() const { return play_duration_; }  // 100 ns, preroll included
  uint64_t preroll_ms() const { return preroll_ms_; }
  uint32_t flags() const { return flags_; }
  uint32_t max_bit_rate() const { return max_bit_rate_; }
  bool encrypted() const { return encrypted_; }
  bool seekable() const { return (flags_ & 2) != 0; }
  // The play duration as players show it, in 100 ns units: the play
  // duration less the preroll (0 when the preroll is the larger).
  uint64_t Duration() const;

 private:
  uint64_t file_size_ = 0;
  uint64_t play_duration_ = 0;
  uint64_t preroll_ms_ = 0;
  uint32_t flags_ = 0;
  uint32_t max_bit_rate_ = 0;
  bool encrypted_ = false;
};

}  // namespace zef
