// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/ogg_comment_editor.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstring>

#include "media/ogg_page_copier.h"

namespace zef {

namespace {

constexpr size_t kChunk = 4096;
constexpr int kMaxChunksBeforeFirstPage = 10;

// An owned copy of a packet: libogg's packets point into buffers that the
// next read may reuse.
struct PacketCopy {
  std::vector<unsigned char> data;
  ogg_packet packet{};

  void Take(const ogg_packet& p) {
    data.assign(p.packet, p.packet + p.bytes);
    packet = p;
    packet.packet = data.data();
  }
};

// The third Vorbis header by its type byte and mark.
bool IsSetupHeader(const ogg_packet& p) {
  return p.bytes >= 7 && p.packet[0] == 5 && std::memcmp(p.packet + 1, "vorbis", 6) == 0;
}

}  // namespace

struct OggCommentEditor::State {
  Reader reader;
  ogg_sync_state sync;
  ogg_stream_state in;
  vorbis_info info;
  vorbis_comment comment;
  long serial = 0;
  PacketCopy identification;
  PacketCopy setup;
  bool in_open = false;
  // The sequence number of the page on which the setup header ends, and
  // whether it ends that page: then the audio starts on a page of its own
  // and its pages can be copied as they are.
  long last_header_page = 0;
  bool headers_end_page = false;

  State() {
    ogg_sync_init(&sync);
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~State() {
    if (in_open) ogg_stream_clear(&in);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
  }

  // Moves up to one chunk of input into the sync layer; the bytes read.
  size_t Feed() {
    char* buf = ogg_sync_buffer(&sync, kChunk);
    if (buf == nullptr) return 0;
    size_t n = reader(buf, kChunk);
    ogg_sync_wrote(&sync, static_cast<long>(n));
    return n;
  }
};

OggCommentEditor::OggCommentEditor() = default;
OggCommentEditor::~OggCommentEditor() = default;

void OggCommentEditor::Clear() {
  state_.reset();
  comments_.clear();
  vendor_.clear();
}

bool OggCommentEditor::Fail(const char* message) {
  error_ = message;
  return false;
}

bool OggCommentEditor::Open(Reader reader) {
  Clear();
  error_.clear();
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.reader = std::move(reader);

  ogg_page page;
  size_t last = 0;
  for (int chunks = 0; ogg_sync_pageout(&s.sync, &page) != 1; ++chunks) {
    if (chunks == kMaxChunksBeforeFirstPage) return Fail(last == kChunk ? kNotOgg : kTruncated);
    last = s.Feed();
  }
  s.serial = ogg_page_serialno(&page);
  ogg_stream_init(&s.in, static_cast<int>(s.serial));
  s.in_open = true;
  if (ogg_stream_pagein(&s.in, &page) < 0) return Fail(kFirstPage);
  ogg_packet packet;
  if (ogg_stream_packetout(&s.in, &packet) != 1) return Fail(kInitialHeader);
  if (vorbis_synthesis_headerin(&s.info, &s.comment, &packet) < 0) return Fail(kNotVorbis);
  s.identification.Take(packet);

  int headers = 0;
  while (headers < 2) {
    while (headers < 2) {
      int r = ogg_sync_pageout(&s.sync, &page);
      if (r == 0) break;  // more input needed
      if (r < 0) return Fail(kCorruptData);
      if (ogg_page_serialno(&page) != s.serial) return Fail(kMultiplexed);
      ogg_stream_pagein(&s.in, &page);
      while (headers < 2) {
        r = ogg_stream_packetout(&s.in, &packet);
        if (r == 0) break;
        // The setup header (the codebooks) is costly to decode and only the
        // repacketing path needs it: here it is only recognised.
        const bool ok = headers == 0 ? vorbis_synthesis_headerin(&s.info, &s.comment, &packet) >= 0
                                     : IsSetupHeader(packet);
        if (r < 0 || !ok) return Fail(kCorruptHeader);
        if (headers == 1) {
          s.setup.Take(packet);
          s.last_header_page = ogg_page_pageno(&page);
          s.headers_end_page = s.in.lacing_returned == s.in.lacing_fill;
        }
        ++headers;
      }
    }
    if (headers < 2 && s.Feed() == 0) return Fail(kHeadersCut);
  }

  vendor_ = s.comment.vendor != nullptr ? s.comment.vendor : "";
  for (int i = 0; i < s.comment.comments; ++i) {
    comments_.emplace_back(s.comment.user_comments[i], static_cast<size_t>(s.comment.comment_lengths[i]));
  }
  return true;
}

std::vector<unsigned char> OggCommentEditor::CommentPacket() const {
  // Bit-packed as the codec lays it out.
  oggpack_buffer pack;
  oggpack_writeinit(&pack);
  oggpack_write(&pack, 3, 8);
  for (char c : std::string("vorbis")) oggpack_write(&pack, static_cast<unsigned char>(c), 8);
  oggpack_write(&pack, static_cast<unsigned long>(vendor_.size()), 32);
  for (char c : vendor_) oggpack_write(&pack, static_cast<unsigned char>(c), 8);
  oggpack_write(&pack, static_cast<unsigned long>(comments_.size()), 32);
  for (const std::string& c : comments_) {
    oggpack_write(&pack, static_cast<unsigned long>(c.size()), 32);
    for (char ch : c) oggpack_write(&pack, static_cast<unsigned char>(ch), 8);
  }
  oggpack_write(&pack, 1, 1);
  const unsigned char* bytes = oggpack_get_buffer(&pack);
  std::vector<unsigned char> packet(bytes, bytes + oggpack_bytes(&pack));
  oggpack_writeclear(&pack);
  return packet;
}

bool OggCommentEditor::Write(const Writer& writer) {
  if (!state_) return Fail(kTruncated);
  State& s = *state_;
  std::vector<unsigned char> comment = CommentPacket();
  ogg_packet comment_packet{};
  comment_packet.packet = comment.data();
  comment_packet.bytes = static_cast<long>(comment.size());
  comment_packet.packetno = 1;

  ogg_stream_state out;
  ogg_stream_init(&out, static_cast<int>(s.serial));
  ogg_stream_packetin(&out, &s.identification.packet);
  ogg_stream_packetin(&out, &comment_packet);
  ogg_stream_packetin(&out, &s.setup.packet);
  bool ok = WriteHeaderPages(out, writer);
  if (ok) ok = s.headers_end_page ? CopyAudioPages(out, writer) : RepacketAudio(out, writer);
  ogg_stream_clear(&out);
  return ok;
}

bool OggCommentEditor::WriteHeaderPages(ogg_stream_state& out, const Writer& writer) {
  ogg_page page;
  while (ogg_stream_flush(&out, &page)) {
    if (!WritePage(page, writer)) return Fail(kWriteFailed);
  }
  return true;
}

bool OggCommentEditor::WritePage(const ogg_page& page, const Writer& writer) {
  return writer(page.header, static_cast<size_t>(page.header_len)) &&
         writer(page.body, static_cast<size_t>(page.body_len));
}

bool OggCommentEditor::CopyAudioPages(ogg_stream_state& out, const Writer& writer) {
  State& s = *state_;
  // The audio pages follow the new header pages: renumbered only when the
  // header took a different number of pages.
  const int64_t shift = out.pageno - (s.last_header_page + 1);
  const std::span<const unsigned char> pending(s.sync.data + s.sync.returned,
                                               static_cast<size_t>(s.sync.fill - s.sync.returned));
  OggPageCopier copier(s.reader, writer);
  switch (copier.Copy(pending, static_cast<uint32_t>(s.serial), static_cast<uint32_t>(s.last_header_page + 1),
                      shift)) {
    case OggPageCopier::Result::kOk:
      return true;
    case OggPageCopier::Result::kDamaged:
      return Fail(kCorruptData);
    case OggPageCopier::Result::kMultiplexed:
      return Fail(kMultiplexed);
    case OggPageCopier::Result::kWriteFailed:
      break;
  }
  return Fail(kWriteFailed);
}

bool OggCommentEditor::RepacketAudio(ogg_stream_state& out, const Writer& writer) {
  State& s = *state_;
  // The block sizes of the packets come from the setup header.
  if (vorbis_synthesis_headerin(&s.info, &s.comment, &s.setup.packet) < 0) return Fail(kCorruptHeader);
  bool ok = true;
  auto write_page = [&](const ogg_page& p) { return ok = ok && WritePage(p, writer); };
  ogg_page page;
  // The audio packets of the first logical stream.
  bool input_ended = false;
  bool stream_ended = false;
  // A page that cannot be carried over stops the write (`refused`).
  bool refused = false;
  auto refuse = [&](const char* why) {
    error_ = why;
    refused = true;
    return false;
  };
  auto next_packet = [&](ogg_packet& packet) {
    for (;;) {
      const int got = ogg_stream_packetout(&s.in, &packet);
      if (got > 0) return true;
      if (got < 0) return refuse(kCorruptData);  // a page is missing
      if (stream_ended) return false;
      int r;
      while ((r = ogg_sync_pageout(&s.sync, &page)) <= 0) {
        if (r < 0) return refuse(kCorruptData);  // bytes skipped: a damaged page
        if (s.Feed() == 0) {
          input_ended = true;
          // The input ends inside a page: the stream was cut short there.
          if (s.sync.fill > s.sync.returned) return refuse(kCorruptData);
          return false;
        }
      }
      // Another logical stream before this one has ended: they are
      // multiplexed (a chained stream's next link follows the end page).
      if (ogg_page_serialno(&page) != s.serial) return refuse(kMultiplexed);
      if (ogg_page_eos(&page)) stream_ended = true;
      if (ogg_stream_pagein(&s.in, &page) < 0) return refuse(kCorruptData);
    }
  };

  ogg_packet packet;
  ogg_int64_t granule = 0;
  long last_block = 0;
  bool flush = false, page_out = false;
  while (ok && next_packet(packet)) {
    long block = vorbis_packet_blocksize(&s.info, &packet);
    if (block < 0) block = 0;
    if (last_block != 0) granule += (last_block + block) / 4;
    last_block = block;
    if (flush) {
      while (ok && ogg_stream_flush(&out, &page)) write_page(page);
    } else if (page_out) {
      while (ok && ogg_stream_pageout(&out, &page)) write_page(page);
    }
    flush = page_out = false;
    if (packet.granulepos == -1) {
      packet.granulepos = granule;
    } else if (granule > packet.granulepos) {
      granule = packet.granulepos;
      flush = true;
    } else {
      page_out = true;
    }
    ogg_stream_packetin(&out, &packet);
  }

  if (refused) return false;
  out.e_o_s = 1;
  while (ok && ogg_stream_flush(&out, &page)) write_page(page);
  // Everything after the first stream is copied unchanged: further links
  // page by page, and bytes that are no page at all (a tag appended to the
  // file) as they stand.
  while (ok && !input_ended) {
    const unsigned char* at = s.sync.data + s.sync.returned;
    long r = ogg_sync_pageseek(&s.sync, &page);
    if (r > 0) {
      write_page(page);
    } else if (r < 0) {
      ok = writer(at, static_cast<size_t>(-r));
    } else if (s.Feed() == 0) {
      input_ended = true;
    }
  }
  if (ok && s.sync.fill > s.sync.returned) {
    ok = writer(s.sync.data + s.sync.returned, static_cast<size_t>(s.sync.fill - s.sync.returned));
  }
  if (!ok) return Fail(kWriteFailed);
  return true;
}

}  // namespace zef
