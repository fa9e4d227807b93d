// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/marking_checks.h"

#include "lyrics/model_catalogue.h"
#include "marking/marking_results.h"
#include "media/file_classification.h"
#include "media/mp3_play_time.h"
#include "media/music_format.h"
#include "media/wma_protection.h"
#include "zef/file_info_reader.h"

namespace zef {

int ReadFileForMarking(const std::string& path, FileInfo& info, MessageSink& sink) {
  // The record is cleared first so that nothing from an earlier file stays in a field that a
  // branch does not read.
  info.Clear();
  const MusicFormat format = MusicFormatOf(path);
  // Ogg has no protection test; the success of ReadOggInfo alone decides the result.
  if (format == MusicFormat::kOgg) return ReadOggInfo(path, info) ? kMarked : kUnplayableFile;
  if (format == MusicFormat::kMp3) {
    int code = CheckMp3Protection(path);
    if (code != kClassOk) return code;
    ReadTags(path, info, true, sink);
    // The tags are read before the audio check, so `info` holds them even when 3 is returned.
    return HoldsMpegAudio(path, sink) ? kMarked : kUnplayableFile;
  }
  int code = CheckWmaProtection(path);
  // When the current model supports WM DRM, any protection code is ignored and the tags are read.
  if (!CurrentSupportsWmDrm() && code != kClassOk) return code;
  return ReadTags(path, info, false, sink) ? kMarked : kClassCannotRead;
}

int CheckFileForTextMarking(const std::string& path, MessageSink& sink, SongFacts& song) {
  const Markable markable = CheckMarkable(path);
  if (markable == kNotMusicName) return kUnplayableFile;
  if (markable == kCannotOpenToRead) return kFileMissing;
  FileInfo info;
  if (int code = ReadFileForMarking(path, info, sink); code != kMarked) return code;
  // VBR is checked only after the read succeeds, because bit_rate comes from the record.
  if (info.bit_rate == FileInfo::kBitRateVbr && !CurrentSupportsVbr()) return kVbrNotSupported;
  song = SongFacts::Of(info);
  return kMarked;
}

}  // namespace zef
