// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/music_summary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"
#include "platform/message_sink.h"
#include "zef/file_info.h"
#include "zef/file_info_reader.h"

namespace zef {
namespace {

// The record's text fields are fixed arrays; strnlen stops at the array's end when a field has no
// terminating NUL, and the code page converts the bytes to UTF-8.
std::string Utf8(const char* ansi, size_t capacity) {
  return AnsiCodePage().ToUtf8(std::string_view(ansi, strnlen(ansi, capacity)));
}

}  // namespace

SummaryRead ReadMusicSummary(const std::string& path, MusicSummary& out) {
  // Reset first so that no field of an earlier summary survives in `out`.
  out = MusicSummary{};
  // Opened without blocking and checked first: a pipe or a device that
  // carries a music file's name must not make the readers wait forever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing path counts as vanished; any other open failure, such as a denied permission,
    // yields a summary with readable false, which IsBroken reports.
    if (errno == ENOENT || errno == ENOTDIR) return SummaryRead::kVanished;
    out.readable = false;
    return SummaryRead::kRead;
  }
  struct stat st;
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  // A failed fstat is treated like a file that is not regular.
  if (!regular) return SummaryRead::kVanished;

  SilentMessageSink sink;
  FileInfo info;
  // The reader's messages go to a sink that drops them; whatever the record holds afterwards is
  // copied below.
  ReadFileInfo(path, info, sink);
  out.play_time_cs = info.play_time_cs;
  out.bit_rate = info.bit_rate;
  out.marking_state = info.marking_state;
  // The model name is copied as stored bytes, without conversion to UTF-8.
  out.model_name = std::string(info.model_name, strnlen(info.model_name, sizeof info.model_name));
  out.artist = Utf8(info.artist, sizeof info.artist);
  out.title = Utf8(info.title, sizeof info.title);
  out.album = Utf8(info.album, sizeof info.album);
  out.year = Utf8(info.year, sizeof info.year);
  out.comment = Utf8(info.comment, sizeof info.comment);
  out.genre = info.genre;
  return SummaryRead::kRead;
}

}  // namespace zef
