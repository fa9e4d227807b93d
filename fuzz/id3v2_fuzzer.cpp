// SPDX-License-Identifier: GPL-3.0-or-later
// The ID3v2 tag of an MP3 file: the header and the frame walk in memory,
// and its upgrade to version 2.3, then the whole file through ReadMp3Info
// and ReadMp3Block.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "media/id3_tags.h"
#include "platform/message_sink.h"
#include "zef/file_info.h"
#include "zef/file_info_reader.h"
#include "zef/id3v2_upgrade.h"
#include "zef/lyrics_frame.h"
#include "zef/mp3_lyrics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  fuzz::LoadProgramCatalogue();
  std::span<const uint8_t> bytes(data, size);
  if (auto header = Id3v2Header::Parse(bytes)) {
    std::span<const uint8_t> area = bytes.subspan(kId3HeaderSize);
    if (area.size() > header->size) area = area.first(header->size);
    Id3v2FrameWalk walk = WalkFrames(area, *header);
    for (const Id3v2Frame& frame : walk.frames)
      if (frame.offset + frame.size > area.size()) __builtin_trap();
    if (auto block = FindLyricsBlock(area, *header))
      if (block->data() < area.data() || block->data() + block->size() > area.data() + area.size())
        __builtin_trap();
    // The upgrade to version 2.3 through the tag library: what it gives
    // back must walk as a version 2.3 frame area.
    Id3v2Upgrade up = UpgradeTag(*header, area);
    if (up.ok && WalkFrames(up.area, Id3v2Header{}).broken) __builtin_trap();
  }

  const std::string path = fuzz::WriteInput(data, size, ".mp3");
  RecordingMessageSink sink;
  FileInfo info{};
  ReadMp3Info(path, info, sink);
  Mp3TagBlock block = ReadMp3Block(path);
  if (block.block.size() > size) __builtin_trap();
  return 0;
}
