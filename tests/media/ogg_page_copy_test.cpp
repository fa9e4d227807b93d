// SPDX-License-Identifier: GPL-3.0-or-later
// The comment header rewriter's audio pages: copied byte for byte, renumbered
// with new checksums when the header's page count changes, laid out again
// only when the stream mixes audio into its header pages.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/ogg_comment_editor.h"
#include "support/ogg_reader.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

const std::string kData = std::string(ZEF_TEST_DATA) + "/ogg/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t Get32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// One page of a stream as its header lays it out.
struct Page {
  size_t at = 0;
  uint32_t serial = 0;
  uint32_t sequence = 0;
  std::string header_rest;  // flags and granule position
  std::string body;
};

// The pages from the first "OggS" on.
std::vector<Page> Pages(const std::string& b) {
  std::vector<Page> pages;
  for (size_t at = b.find("OggS");
       at != std::string::npos && at + 27 <= b.size() && b.compare(at, 4, "OggS") == 0;) {
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<uint8_t>(b[at + 27 + i]);
    const size_t header = 27 + segments;
    pages.push_back(
        {at, Get32(b, at + 14), Get32(b, at + 18), b.substr(at + 4, 10), b.substr(at + header, body)});
    at += header + body;
  }
  return pages;
}

// Whether libogg takes every byte of `b` as whole pages with right checksums.
bool AllPagesSound(const std::string& b) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buf = ogg_sync_buffer(&sync, static_cast<long>(b.size()));
  std::memcpy(buf, b.data(), b.size());
  ogg_sync_wrote(&sync, static_cast<long>(b.size()));
  ogg_page page;
  bool sound = true;
  int r;
  while ((r = ogg_sync_pageout(&sync, &page)) != 0) sound = sound && r == 1;
  sound = sound && sync.returned == sync.fill;
  ogg_sync_clear(&sync);
  return sound;
}

// Rewrites `input` in memory with `change` applied to its comments; "" when
// the editor refused.
template <typename Change>
std::string Rewrite(const std::string& input, Change change, std::string* error = nullptr) {
  size_t pos = 0;
  OggCommentEditor editor;
  auto reader = [&](char* buf, size_t size) {
    const size_t n = std::min(size, input.size() - pos);
    std::memcpy(buf, input.data() + pos, n);
    pos += n;
    return n;
  };
  std::string out;
  bool ok = editor.Open(reader);
  if (ok) {
    change(editor.Comments());
    ok = editor.Write([&](const void* data, size_t size) {
      out.append(static_cast<const char*>(data), size);
      return true;
    });
  }
  if (error != nullptr) *error = editor.LastError();
  return ok ? out : "";
}

// How many of the first stream's pages hold its three headers, and whether
// the third ends its page (nothing of the audio on it).
struct HeaderLayout {
  size_t pages = 0;
  bool ends_page = false;
};

HeaderLayout Headers(const std::string& b) {
  HeaderLayout layout;
  size_t packets = 0;
  for (size_t at = b.find("OggS"); at != std::string::npos && at + 27 <= b.size() && packets < 3;) {
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    size_t body = 0;
    ++layout.pages;
    for (size_t i = 0; i < segments; ++i) {
      const uint8_t lacing = static_cast<uint8_t>(b[at + 27 + i]);
      body += lacing;
      if (lacing < 255 && ++packets == 3) layout.ends_page = i + 1 == segments;
    }
    at += 27 + segments + body;
  }
  return layout;
}

size_t HeaderPages(const std::string& b) { return Headers(b).pages; }

class OggPageCopyTest : public ::testing::Test {
 protected:
  // Decoded audio and every link's comments but the first link's, before
  // and after.
  void ExpectSameSound(const std::string& before, const std::string& after) {
    const test::OggContent a = test::ReadOgg(dir.Write("before.ogg", before));
    const test::OggContent b = test::ReadOgg(dir.Write("after.ogg", after));
    ASSERT_TRUE(a.opened && b.opened);
    EXPECT_EQ(a.links, b.links);
    EXPECT_TRUE(a.pcm == b.pcm) << "decoded audio differs";
    for (int i = 1; i < a.links && i < b.links; ++i) EXPECT_EQ(a.comments[i], b.comments[i]);
    if (test::HaveOgginfo()) {
      EXPECT_EQ(test::OgginfoErrors(dir.Path("after.ogg")), "");
    }
  }
  test::TempDir dir;
};

// A short comment more: the header keeps its page count, and every byte
// after it (the later links too) is the input's own. Taking the comment out
// again gives back the input exactly.
TEST_F(OggPageCopyTest, AudioPagesAreCopiedByteForByte) {
  for (const char* fixture : {"plain.ogg", "chained.ogg", "long.ogg", "id3v2-front.ogg"}) {
    SCOPED_TRACE(fixture);
    const std::string input = ReadFile(kData + fixture);
    const std::vector<Page> in_pages = Pages(input);
    const std::string out = Rewrite(input, [](auto& c) { c.insert(c.begin(), "ZEF=short"); });
    ASSERT_FALSE(out.empty());
    const std::vector<Page> out_pages = Pages(out);
    ASSERT_EQ(HeaderPages(out), HeaderPages(input));
    EXPECT_EQ(out.substr(out_pages[HeaderPages(out)].at), input.substr(in_pages[HeaderPages(input)].at));
    ExpectSameSound(input, out);
    const std::string back = Rewrite(out, [](auto& c) { c.erase(c.begin()); });
    EXPECT_TRUE(back == input.substr(in_pages[0].at)) << "the round trip changed the stream";
  }
}

// A comment too long for one page: the header takes one page more, the
// first stream's later pages carry the next sequence numbers with checksums
// to match, their contents unchanged; later links stay as they were.
// Shrinking the header again renumbers them back.
TEST_F(OggPageCopyTest, AHeaderOfMorePagesRenumbersTheAudioPages) {
  for (const char* fixture : {"plain.ogg", "chained.ogg"}) {
    SCOPED_TRACE(fixture);
    const std::string input = ReadFile(kData + fixture);
    const std::vector<Page> in_pages = Pages(input);
    const std::string out =
        Rewrite(input, [](auto& c) { c.insert(c.begin(), "ZEF=" + std::string(70000, 'x')); });
    ASSERT_FALSE(out.empty());
    const std::vector<Page> out_pages = Pages(out);
    const size_t in_header = HeaderPages(input);
    const size_t out_header = HeaderPages(out);
    ASSERT_EQ(out_header, in_header + 1);
    ASSERT_EQ(out_pages.size() - out_header, in_pages.size() - in_header);
    for (size_t i = in_header; i < in_pages.size(); ++i) {
      const Page& was = in_pages[i];
      const Page& now = out_pages[i + 1];
      EXPECT_EQ(now.body, was.body) << "page " << i;
      EXPECT_EQ(now.header_rest, was.header_rest) << "page " << i;
      EXPECT_EQ(now.sequence, was.serial == in_pages[0].serial ? was.sequence + 1 : was.sequence)
          << "page " << i;
    }
    EXPECT_TRUE(AllPagesSound(out));
    ExpectSameSound(input, out);
    EXPECT_EQ(Rewrite(out, [](auto& c) { c.erase(c.begin()); }), input);
  }
}

// A stream whose first audio packets share the setup header's page (legal,
// though encoders do not write it) has its audio laid out on new pages; it
// decodes the same.
TEST_F(OggPageCopyTest, AudioOnTheHeaderPageIsLaidOutAgain) {
  const std::string input = ReadFile(kData + "plain.ogg");
  // The same packets, packed without a page break after the headers.
  std::string mixed;
  {
    ogg_sync_state sync;
    ogg_stream_state in, out;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(input.size()));
    std::memcpy(buf, input.data(), input.size());
    ogg_sync_wrote(&sync, static_cast<long>(input.size()));
    ogg_page page;
    ogg_packet packet;
    bool started = false;
    while (ogg_sync_pageout(&sync, &page) == 1) {
      if (!started) {
        ogg_stream_init(&in, ogg_page_serialno(&page));
        ogg_stream_init(&out, ogg_page_serialno(&page));
        started = true;
      }
      ogg_stream_pagein(&in, &page);
      while (ogg_stream_packetout(&in, &packet) == 1) {
        ogg_stream_packetin(&out, &packet);
        while (ogg_stream_pageout(&out, &page)) {
          mixed.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
          mixed.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
        }
      }
    }
    while (ogg_stream_flush(&out, &page)) {
      mixed.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
      mixed.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
    }
    ogg_stream_clear(&in);
    ogg_stream_clear(&out);
    ogg_sync_clear(&sync);
  }
  ASSERT_FALSE(Headers(mixed).ends_page);
  ASSERT_TRUE(Headers(input).ends_page);
  const std::string out = Rewrite(mixed, [](auto& c) { c.insert(c.begin(), "ZEF=short"); });
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(AllPagesSound(out));
  ExpectSameSound(input, out);
}

// What cannot be carried over whole is refused on the copying path too: a
// damaged page, a missing one, a stream cut inside a page.
TEST_F(OggPageCopyTest, DamagedOrMissingPagesAreRefused) {
  const std::string input = ReadFile(kData + "long.ogg");
  const std::vector<Page> pages = Pages(input);
  ASSERT_GE(pages.size(), 5u);
  std::string bytes_damaged = input;
  bytes_damaged[pages[3].at + 60] = static_cast<char>(bytes_damaged[pages[3].at + 60] ^ 0x10);
  const std::string damaged = bytes_damaged;
  const std::string missing = input.substr(0, pages[3].at) + input.substr(pages[4].at);
  const std::string cut = input.substr(0, pages[4].at - 10);
  for (const std::string* bytes : {&damaged, &missing, &cut}) {
    for (size_t extra : {size_t{5}, size_t{70000}}) {
      std::string error;
      EXPECT_EQ(Rewrite(
                    *bytes, [&](auto& c) { c.push_back("ZEF=" + std::string(extra, 'y')); }, &error),
                "");
      EXPECT_EQ(error, OggCommentEditor::kCorruptData);
    }
  }
}

}  // namespace
}  // namespace zef
