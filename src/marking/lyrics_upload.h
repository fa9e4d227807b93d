// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace zef {

class LyricsClient;
class MessageSink;

// The upload form for the lyrics of a music file, fields in this order:
// filename (the file's name without folder and extension), singer and title
// (the file's tags), fac_id (the client identifier), mptime ("mm:ss" of the
// play time) and contents (the lyrics text without its CR and LF
// characters). Texts are in the ANSI code page. An "&" inside a value is
// escaped as "%26", which the service turns back, so that it cannot end
// the value early.
std::string UploadForm(const std::string& path, std::string_view lyrics, MessageSink& sink);

// Sends the form when the service takes uploads; true when it was sent.
bool UploadLyrics(const std::string& path, std::string_view lyrics, LyricsClient& client, MessageSink& sink);

// The editor's transfer command: asks first, then reports "Empty transfer
// data!", "Transfer OK." or "Transfer fail.". True when the form was sent.
bool OfferUpload(const std::string& path, std::string_view lyrics, LyricsClient& client, MessageSink& sink);

// What the editor tells when it closes.
struct EditorCloseState {
  bool had_no_lyrics = false;  // the file had no lyrics when it was loaded
  bool modified = false;
  bool marked = false;         // marked successfully
};
// Sends the lyrics without a question or a message when the closed editor
// made new lyrics for a file that had none and marked them.
void UploadOnClose(const std::string& path, std::string_view lyrics, const EditorCloseState& state,
                   LyricsClient& client, MessageSink& sink);

}  // namespace zef
