// SPDX-License-Identifier: GPL-3.0-or-later
// The MPEG audio of an MP3 file: the quick first-frame search, the play time
// from the first frame, and the walk over every frame.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "media/mp3_play_time.h"
#include "media/mpa_file.h"
#include "platform/message_sink.h"
#include "zef/file_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  const std::string path = fuzz::WriteInput(data, size, ".mp3");
  MpaFile file;
  if (!file.Open(path)) __builtin_trap();
  int64_t first = FindFirstFrame(file, 0);
  if (first < 0 || first > static_cast<int64_t>(size)) __builtin_trap();
  file.Close();

  RecordingMessageSink sink;
  int bit_rate = 0;
  Mp3PlayTime(path, bit_rate, 0, sink);
  FileInfo info{};
  AnalyseMp3Frames(path, bit_rate, info, sink);
  return 0;
}
