// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/result_text.h"

#include "marking/marking_results.h"
#include "media/wma_protection.h"
#include "service/lyrics_payload.h"
#include "zef/mp3_lyrics.h"
#include "zef/ogg_lyrics.h"

namespace zef {

namespace {

// What happened, for the codes whose message does not say it.
const char* WhatHappened(int code) {
  switch (code) {
    case kFileMissing:
      return "the file is missing, cannot be read, or is not a regular file";
    case kUnwrapMalformed:
      return "the service's answer holds no lyrics: their marker is missing or they are cut short";
    case kUnwrapBadHeader:
      return "the service's lyrics are damaged: their header is not one this program reads";
    case kLyricsWithoutLines:
      return "the lyrics text has no line";
    case kBlockNotVerified:
      return "after the write the file does not hold exactly the new lyrics block";
    case kFileBusy:
      return "another program is changing the file; try again when it has finished";
    case kWriteCannotOpen:
      return "the file cannot be opened or read, or its copy cannot be created";
    case kWriteFailed:
      return "writing the file failed; it is unchanged";
    case kWriteWmaFailed:
      return "the WMA lyrics attribute cannot be written";
    case kWriteTagNotRewritable:
      return "the file's ID3v2 tag cannot be read whole";
    case kWriteReadOnly:
      return "the read-only file cannot be made writable";
    case kOggCannotRead:
      return "the file or its Ogg Vorbis headers cannot be read, or its stream cannot be carried over whole";
    case kOggTempCannotCreate:
      return "no new file can be made in the file's folder (is it writable?); the file is unchanged";
    case kOggTempWriteFailed:
      return "writing the new file in the file's folder failed (is the disk full?); the file is unchanged";
    case kClassWmaDrm:
      return "the WMA file is protected by DRM";
    default:
      return nullptr;
  }
}

}  // namespace

std::string MarkingResultText(int code, std::string_view detail) {
  std::string text = MarkingMessage(code);
  if (!detail.empty()) return text + " (" + std::string(detail) + ")";
  if (const char* what = WhatHappened(code)) return text + " (" + what + ")";
  // The general message alone says nothing: the code at least tells which
  // failure it was.
  if (text == "UnKnown Error!") text += " (code " + std::to_string(code) + ")";
  return text;
}

}  // namespace zef
