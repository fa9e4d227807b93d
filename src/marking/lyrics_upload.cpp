// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/lyrics_upload.h"

#include <cstdio>

#include "marking/marking_engine.h"
#include "platform/code_page.h"
#include "platform/message_sink.h"
#include "service/lyrics_client.h"
#include "service/url_request.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// Only "&" is escaped, as "%26"; every other byte, "=" and "%" included, is copied unchanged.
// Example: "Tom & Jerry" becomes "Tom %26 Jerry".
std::string Escaped(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '&') {
      out += "%26";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string UploadForm(const std::string& path, std::string_view lyrics, MessageSink& sink) {
  // Keeps what follows the last "/", or the whole path when it has none: "music/a.b.mp3" gives
  // "a.b.mp3".
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  // Only the last extension is cut, so "a.b.mp3" becomes "a.b"; a name without a dot stays whole.
  if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  FileInfo info;
  ReadFileInfo(path, info, sink);
  // play_time_cs is in hundredths of a second: 25350 gives 253 seconds, which prints as "04:13". A
  // play time of zero or less prints "00:00".
  const int seconds = info.play_time_cs > 0 ? info.play_time_cs / 100 : 0;
  char mptime[16];
  std::snprintf(mptime, sizeof mptime, "%.2d:%.2d", seconds / 60, seconds % 60);

  std::string contents;
  // CR and LF are dropped rather than replaced, so the lyrics reach the form as a single line.
  for (char c : lyrics) {
    if (c != '\r' && c != '\n') contents += c;
  }
  // File names are the system's UTF-8; the form is ANSI text like the tags.
  return "filename=" + Escaped(AnsiCodePage().FromUtf8(name)) + "&singer=" + Escaped(info.artist) +
         "&title=" + Escaped(info.title) + "&fac_id=" + std::string(kClientId) + "&mptime=" + mptime +
         "&contents=" + Escaped(contents);
}

bool UploadLyrics(const std::string& path, std::string_view lyrics, LyricsClient& client, MessageSink& sink) {
  const std::string form = UploadForm(path, lyrics, sink);
  std::string url;
  // A zero result or an empty URL means the service takes no uploads, and nothing is posted.
  if (client.UploadUrl(url) == 0 || url.empty()) return false;
  return PostForm(url, form) == 1;  // encoded on the way out
}

bool OfferUpload(const std::string& path, std::string_view lyrics, LyricsClient& client, MessageSink& sink) {
  // The question comes before the empty check, so the user is asked even when there is nothing to
  // send.
  if (sink.Show("Do you want to transfer the data to ZEF server?", MessageKind::Question) != MessageAnswer::Yes) {
    return false;
  }
  if (lyrics.empty()) {
    sink.Show("Empty transfer data!", MessageKind::Information);
    return false;
  }
  bool sent = UploadLyrics(path, lyrics, client, sink);
  sink.Show(sent ? "Transfer OK." : "Transfer fail.", MessageKind::Information);
  return sent;
}

void UploadOnClose(const std::string& path, std::string_view lyrics, const EditorCloseState& state,
                   LyricsClient& client, MessageSink& sink) {
  // All three flags must be set. The upload's result is dropped, and no answer is reported here.
  if (state.had_no_lyrics && state.modified && state.marked) UploadLyrics(path, lyrics, client, sink);
}

}  // namespace zef
