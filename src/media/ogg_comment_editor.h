// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ogg/ogg.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zef {

// Rewrites the comment header of an Ogg Vorbis stream.
//
// Open reads the first logical stream's three header packets (identification,
// comments, setup) from a reader; Comments is the editable list of comments
// ("NAME=value", in stream order); Write writes the whole stream to a writer
// with a new comment header built from that list: the three headers on pages
// of their own, then the first stream's audio pages, then every later page of
// the input (further links of a chained stream) unchanged. Where the setup
// header ends its page, as encoders write it, the audio pages are copied
// byte for byte (renumbered, their checksums recomputed, only when the new
// header takes a different number of pages); otherwise the audio packets are
// laid out on new pages with their granule positions kept or, where missing,
// computed from the block sizes. Failures leave a message in LastError.
//
// Only a stream that can be carried over whole is written: a page of the
// first logical stream that is damaged (its checksum does not match) or
// missing, and pages of another logical stream before the first one ends
// (streams multiplexed to play together), make Open or Write fail rather
// than drop what cannot be carried.
class OggCommentEditor {
 public:
  // Fills `buf` with up to `size` bytes; 0 at the end of the input.
  using Reader = std::function<size_t(char* buf, size_t size)>;
  // Writes all `size` bytes or fails.
  using Writer = std::function<bool(const void* data, size_t size)>;

  static constexpr const char* kNotOgg = "Input is not an Ogg bitstream.";
  static constexpr const char* kTruncated = "Input truncated or empty.";
  static constexpr const char* kFirstPage = "Error reading first page of Ogg bitstream.";
  static constexpr const char* kInitialHeader = "Error reading initial header packet.";
  static constexpr const char* kNotVorbis = "Ogg bitstream does not contain vorbis data.";
  static constexpr const char* kCorruptHeader = "Corrupt secondary header.";
  static constexpr const char* kHeadersCut = "EOF before end of vorbis headers.";
  static constexpr const char* kCorruptData =
      "A page of the stream is damaged (its checksum does not match) or missing; rewriting it would lose "
      "audio.";
  static constexpr const char* kMultiplexed =
      "The file holds several logical streams played together; rewriting it would lose all but the first.";
  static constexpr const char* kWriteFailed =
      "Error writing stream to output. Output stream may be corrupted or truncated.";

  OggCommentEditor();
  ~OggCommentEditor();
  OggCommentEditor(const OggCommentEditor&) = delete;
  OggCommentEditor& operator=(const OggCommentEditor&) = delete;

  bool Open(Reader reader);
  std::vector<std::string>& Comments() { return comments_; }
  const std::string& Vendor() const { return vendor_; }
  // Must follow a successful Open; reads the rest of the input as it goes.
  bool Write(const Writer& writer);
  // Frees everything; the editor can be opened again.
  void Clear();
  const std::string& LastError() const { return error_; }

 private:
  struct State;
  bool Fail(const char* message);
  // The phases of Write: the new comment packet, the header pages, then the
  // audio and whatever follows the first stream.
  std::vector<unsigned char> CommentPacket() const;
  bool WriteHeaderPages(ogg_stream_state& out, const Writer& writer);
  bool CopyAudioPages(ogg_stream_state& out, const Writer& writer);
  bool RepacketAudio(ogg_stream_state& out, const Writer& writer);
  static bool WritePage(const ogg_page& page, const Writer& writer);

  std::unique_ptr<State> state_;
  std::vector<std::string> comments_;
  std::string vendor_;
  std::string error_;
};

}  // namespace zef
