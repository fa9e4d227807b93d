// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

class MessageSink;

// The play time of a music file in centiseconds, chosen by extension: OGG
// files from their Vorbis stream, MP3 files from their MPEG audio (messages
// about a broken VBR header go to `sink`), all others from the WMA
// "Duration" attribute (100 ns units / 100000). 0 when it cannot be
// learned (also for a protected WMA file when the current model does not
// support WM DRM).
int FilePlayTime(const std::string& path, MessageSink& sink);

// The bit rate of a music file in bit/s, -100 for VBR, chosen by extension
// as FilePlayTime (WMA: the "Bitrate" attribute). 0 when it cannot be
// learned.
int FileBitRate(const std::string& path, MessageSink& sink);

}  // namespace zef
