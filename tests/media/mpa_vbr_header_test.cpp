// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mpa_vbr_header.h"

#include <gtest/gtest.h>

#include "media/mpa_exception.h"
#include "mpa_test_frames.h"

namespace zef {
namespace {

using test::PutBigEndian;

// Views the string's bytes without copying them; the view lasts only as long as the string, which
// is enough for a temporary passed straight into a parser call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// "Xing", flags, then the fields the flags announce.
std::string Xing(uint32_t flags, uint32_t frames, uint32_t bytes, int32_t scale = 57,
                 const char* tag = "Xing") {
  // The four tag bytes come first, then the big-endian flags word at offset 4. Each set flag
  // appends one field in this order: bit 1 a frame count, bit 2 a byte count, bit 4 a 100-byte
  // table, bit 8 the scale. With flags 15 the header is 8 + 4 + 4 + 100 + 4 = 120 bytes.
  std::string x = std::string(tag, 4) + std::string(4, '\0');
  PutBigEndian(x, 4, flags);
  auto add = [&x](uint32_t v) {
    x += std::string(4, '\0');
    PutBigEndian(x, x.size() - 4, v);
  };
  if (flags & 1) add(frames);
  if (flags & 2) add(bytes);
  if (flags & 4) {
    // Table entry i is 2i, so entry 99 reads 198.
    for (int i = 0; i < 100; ++i) x += static_cast<char>(i * 2);
  }
  if (flags & 8) add(static_cast<uint32_t>(scale));
  return x;
}

// "VBRI" with `entries` TOC entries of `entry_size` bytes, entry i = i + 1.
std::string Vbri(uint32_t frames, uint32_t bytes, int entries, int scale, int entry_size) {
  // The fixed fields fill bytes 4 to 25: version, delay, quality, byte count, frame count, entry
  // count, scale, entry size and frames per entry. The table starts at 26.
  std::string v = "VBRI" + std::string(22, '\0');
  PutBigEndian(v, 4, 1, 2);
  PutBigEndian(v, 6, 576, 2);
  PutBigEndian(v, 8, 75, 2);
  PutBigEndian(v, 10, bytes);
  PutBigEndian(v, 14, frames);
  PutBigEndian(v, 18, static_cast<uint32_t>(entries), 2);
  PutBigEndian(v, 20, static_cast<uint32_t>(scale), 2);
  PutBigEndian(v, 22, static_cast<uint32_t>(entry_size), 2);
  PutBigEndian(v, 24, 4, 2);
  // An entry size outside 1 to 4 writes no entries, so the header then claims a table that is not
  // there.
  for (int i = 0; i < entries && entry_size >= 1 && entry_size <= 4; ++i) {
    v += std::string(static_cast<size_t>(entry_size), '\0');
    PutBigEndian(v, v.size() - static_cast<size_t>(entry_size), static_cast<uint32_t>(i + 1), entry_size);
  }
  return v;
}

TEST(MpaVbrHeaderTest, XingReadsOnlyTheFieldsItsFlagsAnnounce) {
  std::optional<MpaVbrHeader> all = MpaVbrHeader::ParseXing(Bytes(Xing(15, 78, 15852, 57)));
  ASSERT_TRUE(all);
  EXPECT_EQ(all->kind, MpaVbrHeader::Kind::kXing);
  EXPECT_FALSE(all->info_tag);
  EXPECT_EQ(all->frames, 78u);
  EXPECT_EQ(all->bytes, 15852u);
  ASSERT_EQ(all->toc.size(), 100u);
  EXPECT_EQ(all->toc[99], 198u);
  EXPECT_EQ(all->quality, 57);

  // Without the frame count and the TOC the byte count and scale move up.
  std::optional<MpaVbrHeader> some = MpaVbrHeader::ParseXing(Bytes(Xing(2 | 8, 0, 999, 12, "Info")));
  // Flags 2|8 give a 16-byte header with the byte count at 8 and the scale at 12. The "Info" tag
  // sets info_tag, and fields left out read 0 or empty.
  ASSERT_TRUE(some);
  EXPECT_TRUE(some->info_tag);
  EXPECT_EQ(some->frames, 0u);
  EXPECT_EQ(some->bytes, 999u);
  EXPECT_TRUE(some->toc.empty());
  EXPECT_EQ(some->quality, 12);
  // Without the scale flag the quality reads -1.
  EXPECT_EQ(MpaVbrHeader::ParseXing(Bytes(Xing(1, 5, 0)))->quality, -1);
}

TEST(MpaVbrHeaderTest, XingCutShortOrMistaggedDoesNotParse) {
  std::string whole = Xing(15, 78, 15852);
  // Of the 120 bytes, a cut at 3 ends in the tag, 7 in the flags, 11 in the frame count, 115 in
  // the table and 119 in the scale.
  for (size_t cut : {size_t{3}, size_t{7}, size_t{11}, size_t{115}, whole.size() - 1}) {
    EXPECT_FALSE(MpaVbrHeader::ParseXing(Bytes(whole.substr(0, cut)))) << cut;
  }
  // The tag must match exactly, including its case.
  EXPECT_FALSE(MpaVbrHeader::ParseXing(Bytes("xing" + whole.substr(4))));
}

TEST(MpaVbrHeaderTest, VbriTableHasAFirstZeroEntryAndScaledEntries) {
  // Three 2-byte entries 1, 2 and 3 times the scale 10 give 10, 20 and 30 after a leading 0, so
  // the table holds entries + 1 values.
  std::optional<MpaVbrHeader> h = MpaVbrHeader::ParseVbri(Bytes(Vbri(78, 15852, 3, 10, 2)));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->kind, MpaVbrHeader::Kind::kVbri);
  EXPECT_EQ(h->version, 1);
  EXPECT_EQ(h->delay, 576);
  EXPECT_EQ(h->quality, 75);
  EXPECT_EQ(h->frames, 78u);
  EXPECT_EQ(h->bytes, 15852u);
  EXPECT_EQ(h->table_scale, 10);
  EXPECT_EQ(h->entry_size, 2);
  EXPECT_EQ(h->frames_per_entry, 4);
  EXPECT_EQ(h->toc, (std::vector<uint64_t>{0, 10, 20, 30}));
  // Four-byte entries times the largest scale do not wrap.
  std::string big = Vbri(1, 1, 1, 65535, 4);
  // The single 4-byte entry at 26 is set to its largest value; multiplied by 65535 it needs more
  // than 32 bits.
  PutBigEndian(big, 26, 0xFFFFFFFF);
  EXPECT_EQ(MpaVbrHeader::ParseVbri(Bytes(big))->toc[1], 0xFFFFFFFFull * 65535);
}

TEST(MpaVbrHeaderTest, VbriWithBadEntrySizeOrTableBeyondTheBytesDoesNotParse) {
  EXPECT_FALSE(MpaVbrHeader::ParseVbri(Bytes(Vbri(78, 15852, 3, 1, 0))));
  EXPECT_FALSE(MpaVbrHeader::ParseVbri(Bytes(Vbri(78, 15852, 3, 1, 5))));
  std::string v = Vbri(78, 15852, 3, 1, 2);
  // Three 2-byte entries need bytes up to offset 32, so one byte fewer is refused.
  EXPECT_FALSE(MpaVbrHeader::ParseVbri(Bytes(v.substr(0, v.size() - 1))));
  // A count of 65535 entries with only three present.
  PutBigEndian(v, 18, 65535, 2);
  // A count of 65535 entries would need 131070 table bytes, far more than the 6 present.
  EXPECT_FALSE(MpaVbrHeader::ParseVbri(Bytes(v)));
  // 25 bytes end inside the fixed fields.
  EXPECT_FALSE(MpaVbrHeader::ParseVbri(Bytes(v.substr(0, 25))));
}

class VbrFindTest : public ::testing::Test {
 protected:
  MpaFrame Frame(uint32_t word) {
    MpaFrame f;
    EXPECT_EQ(MpaFrame::Parse(word, f), MpaFrame::kValid);
    return f;
  }
  // A frame's bytes: 4 header bytes, then `tag` at `at`, zero-filled to 417.
  std::string FrameBytes(size_t at, const std::string& tag) {
    std::string b(417, '\0');
    b.replace(at, tag.size(), tag);
    return b;
  }
  MpaFrame stereo = Frame(0xFFFB9064);
  MpaFrame mono = Frame(0xFFFB90C4);
};

TEST_F(VbrFindTest, XingSitsAfterTheSideInformationAndVbriAt36) {
  std::optional<MpaVbrHeader> h =
      MpaVbrHeader::Find(Bytes(FrameBytes(36, Xing(3, 78, 15852))), stereo, "a.mp3");
  ASSERT_TRUE(h);
  // 78 frames of 1152 samples at 44100 Hz are 2.0376 s.
  EXPECT_NEAR(h->bytes_per_second, 15852 / (78 * 1152 / 44100.0), 1e-6);
  // Offset 36 is 4 header bytes plus 32 bytes of side information for an MPEG 1 stereo frame, and
  // 21 is 4 plus 17 for mono. The same header at the other mode's offset is not found.
  EXPECT_TRUE(MpaVbrHeader::Find(Bytes(FrameBytes(21, Xing(3, 78, 15852))), mono, "a.mp3"));
  EXPECT_FALSE(MpaVbrHeader::Find(Bytes(FrameBytes(21, Xing(3, 78, 15852))), stereo, "a.mp3"));
  // Layer II frames have the side information size of their version and
  // channel mode too: a stereo frame's "Info" header sits at 36.
  EXPECT_TRUE(MpaVbrHeader::Find(Bytes(FrameBytes(36, Xing(3, 78, 15852, 57, "Info"))), Frame(0xFFFD7000),
                                 "a.mp2"));
  // A VBRI header is looked for at 36 even in a mono frame, where a Xing header would sit at 21.
  h = MpaVbrHeader::Find(Bytes(FrameBytes(36, Vbri(78, 15852, 3, 1, 2))), mono, "a.mp3");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->kind, MpaVbrHeader::Kind::kVbri);
  // A frame with neither tag gives no value rather than an exception.
  EXPECT_FALSE(MpaVbrHeader::Find(Bytes(std::string(417, '\0')), stereo, "a.mp3"));
}

TEST_F(VbrFindTest, BrokenOrIncompleteHeadersRaiseTheirCodes) {
  struct Case {
    std::string bytes;
    CMPAException::Code code;
  } cases[] = {
      {FrameBytes(36, Xing(15, 78, 15852)).substr(0, 60), CMPAException::kNoVbrHeader},  // cut in the TOC
      {FrameBytes(36, Xing(2, 0, 15852)), CMPAException::kIncompleteVbrHeader},          // no frame count
      {FrameBytes(36, Xing(1, 78, 0)), CMPAException::kIncompleteVbrHeader},             // no byte count
      {FrameBytes(36, Xing(3, 0, 15852)), CMPAException::kIncompleteVbrHeader},          // 0 frames
      {FrameBytes(36, Vbri(0, 15852, 3, 1, 2)), CMPAException::kIncompleteVbrHeader},
      {FrameBytes(36, Vbri(78, 15852, 3, 1, 9)), CMPAException::kNoVbrHeader},
  };
  // The 60-byte cut keeps 24 bytes of the Xing header at 36: the tag, the flags, both counts and 8
  // table bytes. A header that does not parse raises kNoVbrHeader; one that parses but lacks a
  // count or has a zero count raises kIncompleteVbrHeader.
  for (const Case& c : cases) {
    try {
      MpaVbrHeader::Find(Bytes(c.bytes), stereo, "a.mp3");
      ADD_FAILURE() << "no exception for code " << c.code;
    } catch (const CMPAException& e) {
      EXPECT_EQ(e.code(), c.code);
      // The exception carries the path that was passed to Find.
      EXPECT_EQ(e.path(), "a.mp3");
    }
  }
}

}  // namespace
}  // namespace zef
