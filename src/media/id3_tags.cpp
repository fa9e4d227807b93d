// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/id3_tags.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "media/id3v2_tag.h"
#include "media/mp3_play_time.h"
#include "media/music_format.h"
#include "media/wma_attributes.h"
#include "platform/file_identity.h"
#include "platform/music_file_io.h"

namespace zef {

namespace {

// Copies an ID3v1 field: leading blanks skipped, at most the rest of the
// field, up to a zero byte, trailing blanks removed.
void TrimField(const char* field, size_t width, char* out, size_t out_size) {
  // Example: width 8 holding "  Abc   " gives start 2, end 8 (no zero byte), then 5 after dropping
  // blanks, so "Abc" is copied; blanks before a zero byte are not trimmed.
  size_t start = 0;
  while (start < width && field[start] == ' ') ++start;
  size_t end = start;
  while (end < width && field[end] != '\0') ++end;
  while (end > start && field[end - 1] == ' ') --end;
  // out_size must be at least 1; the copy is cut to leave room for the terminator.
  size_t n = std::min(end - start, out_size - 1);
  std::memcpy(out, field + start, n);
  out[n] = '\0';
}

// Reads the last 128 bytes; true when they are an ID3v1 tag.
bool ReadId3v1(std::ifstream& in, uint64_t size, char (&tag)[kId3v1Size]) {
  if (size < kId3v1Size) return false;
  // Clears error bits an earlier read may have set, since seekg does nothing on a failed stream.
  in.clear();
  in.seekg(static_cast<std::streamoff>(size - kId3v1Size));
  in.read(tag, kId3v1Size);
  // A short read counts as no tag, as does any last block not starting with "TAG".
  return in.gcount() == static_cast<std::streamsize>(kId3v1Size) && std::memcmp(tag, "TAG", 3) == 0;
}

void PutField(uint8_t* to, const char* from, size_t width) {
  std::memset(to, 0, width);
  // strnlen caps the copy at the field width, so a 30-character title fills the field with no zero
  // byte; shorter texts end in zeros from the memset.
  std::memcpy(to, from, strnlen(from, width));
}

}  // namespace

Id3v1Policy Id3v1PolicyFromSetting(int value) {
  // 1, 2 and 3 are exactly the enumerator values, so the cast needs no table.
  return value >= 1 && value <= 3 ? static_cast<Id3v1Policy>(value) : Id3v1Policy::kKeep;
}

const char* Id3v1PolicyLabel(Id3v1Policy policy) {
  switch (policy) {
    case Id3v1Policy::kModify:
      return " ID3v1 tag modifies.";
    case Id3v1Policy::kWriteIfMissing:
      return " If ID3v1 tag does not exist , it writes.";
    case Id3v1Policy::kKeep:
      break;
  }
  // kKeep and any value outside the enumerators get the keep label.
  return " ID3v1 tag doesn't modify.";
}

bool ReadMp3Tags(const std::string& path, MediaInfo& info, MessageSink& sink) {
  // Nothing but a regular file is opened: a FIFO would block the reader.
  if (!IsRegularFile(path)) return false;
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  if (!in || ::stat(path.c_str(), &st) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);

  uint8_t head[kId3HeaderSize] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  // Fewer than 10 bytes read gives tag size 0, which Mp3PlayTime takes as a request to read the
  // size itself.
  const uint32_t tag_size = in.gcount() == static_cast<std::streamsize>(sizeof head) ? Id3v2TagSize(head) : 0;

  char tag[kId3v1Size];
  // Offsets follow the ID3v1 layout: title at 3, artist 33, album 63, year 93, comment 97, genre
  // 127; without a tag these fields of info keep their values.
  if (ReadId3v1(in, size, tag)) {
    TrimField(tag + 3, 30, info.title, sizeof info.title);
    TrimField(tag + 33, 30, info.artist, sizeof info.artist);
    TrimField(tag + 63, 30, info.album, sizeof info.album);
    TrimField(tag + 93, 4, info.year, sizeof info.year);
    TrimField(tag + 97, 30, info.comment, sizeof info.comment);
    // The raw byte, 0 to 255; 255 equals kNoGenre.
    info.genre = static_cast<uint8_t>(tag[127]);
  }

  int bit_rate = 0;
  info.play_time_cs = Mp3PlayTime(path, bit_rate, tag_size, sink);
  info.bit_rate = bit_rate;
  return true;
}

bool WriteTags(const std::string& path, const MediaInfo& info, bool mp3) {
  if (!mp3) return WriteWmaTags(path, info);
  return WriteId3v1(path, info);
}

bool WriteId3v1(const std::string& path, const MediaInfo& info) {
  if (!IsRegularFile(path)) return false;
  struct stat st;
  std::ifstream in(path, std::ios::binary);
  if (!in || ::stat(path.c_str(), &st) != 0) return false;
  char old[kId3v1Size];
  const bool has_tag = ReadId3v1(in, static_cast<uint64_t>(st.st_size), old);
  // Closed before writing so this reader does not hold the file open while MusicFileIo changes it.
  in.close();

  uint8_t tag[kId3v1Size];
  std::memcpy(tag, "TAG", 3);
  PutField(tag + 3, info.title, 30);
  PutField(tag + 33, info.artist, 30);
  PutField(tag + 63, info.album, 30);
  PutField(tag + 93, info.year, 4);
  PutField(tag + 97, info.comment, 30);
  // kNoGenre (255) fits the byte unchanged.
  tag[127] = static_cast<uint8_t>(info.genre);
  if (has_tag) {
    // An existing tag is overwritten at its own place, size − 128, so the file length does not
    // change.
    return MusicFileIo::WriteInPlace(path, static_cast<uint64_t>(st.st_size) - kId3v1Size, tag) ==
           MusicFileIo::Status::kOk;
  }
  return MusicFileIo::Append(path, tag) == MusicFileIo::Status::kOk;
}

bool StripId3v2FromOgg(const std::string& path) {
  if (MusicFormatOf(path) != MusicFormat::kOgg || !IsRegularFile(path)) return false;
  std::ifstream in(path, std::ios::binary);
  uint8_t head[kId3HeaderSize] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() != static_cast<std::streamsize>(sizeof head)) return false;
  const uint32_t tag_size = Id3v2TagSize(head);
  // Without an ID3v2 header there is nothing to strip, so false.
  if (tag_size == 0) return false;
  in.close();
  // The length counts the 10-byte header plus the tag size, widened to 64 bits before adding: tag
  // size 4096 removes 4106 bytes.
  return MusicFileIo::Replace(path, {}, uint64_t{tag_size} + kId3HeaderSize) == MusicFileIo::Status::kOk;
}

}  // namespace zef
