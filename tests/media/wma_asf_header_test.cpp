// SPDX-License-Identifier: GPL-3.0-or-later
// The ASF header object: the figures and the protection read straight from it.
#include <gtest/gtest.h>

#include "media/asf_header.h"
#include "wma_test_support.h"

namespace zef {
namespace {

using test::Bytes;

void Le(Bytes& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Object(const AsfHeader::Guid& guid, const Bytes& body) {
  Bytes o(guid.begin(), guid.end());
  Le(o, AsfHeader::kObjectHeaderSize + body.size(), 8);
  o.insert(o.end(), body.begin(), body.end());
  return o;
}

// A File Properties Object, field by field.
Bytes FileProperties(uint64_t play_duration, uint64_t preroll_ms, uint32_t flags, uint32_t max_bit_rate) {
  Bytes body(16, 0xAB);  // file id
  Le(body, 123456, 8);   // file size
  Le(body, 0, 8);        // creation date
  Le(body, 40, 8);       // data packet count
  Le(body, play_duration, 8);
  Le(body, play_duration, 8);  // send duration
  Le(body, preroll_ms, 8);
  Le(body, flags, 4);
  Le(body, 3200, 4);  // min data packet size
  Le(body, 3200, 4);  // max data packet size
  Le(body, max_bit_rate, 4);
  return Object(AsfHeader::kFilePropertiesGuid, body);
}

// A Header Extension Object around `nested` objects.
Bytes HeaderExtension(const Bytes& nested) {
  Bytes body(16, 0x11);  // reserved GUID
  Le(body, 6, 2);        // reserved
  Le(body, nested.size(), 4);
  body.insert(body.end(), nested.begin(), nested.end());
  return Object(AsfHeader::kHeaderExtensionGuid, body);
}

Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Header(const std::vector<Bytes>& objects) {
  Bytes h(AsfHeader::kHeaderGuid.begin(), AsfHeader::kHeaderGuid.end());
  size_t size = AsfHeader::kPrefixSize;
  for (const Bytes& o : objects) size += o.size();
  Le(h, size, 8);
  Le(h, objects.size(), 4);
  h.push_back(1);
  h.push_back(2);
  for (const Bytes& o : objects) h.insert(h.end(), o.begin(), o.end());
  return h;
}

const Bytes kStandard = FileProperties(2'400'000'000ull + 31'000'000ull, 3100, 2, 128000);

TEST(AsfHeaderTest, FixtureFigures) {
  const Bytes file = test::ReadBytes(test::WmaFixture("tagged.wma"));
  std::optional<AsfHeader> h = AsfHeader::Parse(test::HeaderOf(file));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->file_size(), file.size());
  EXPECT_EQ(h->preroll_ms(), 3100u);
  EXPECT_EQ(h->Duration(), 10'210'000u);  // ffprobe: 1.021 s
  EXPECT_EQ(h->max_bit_rate(), 32000u);
  EXPECT_TRUE(h->seekable());
  EXPECT_FALSE(h->encrypted());

  std::optional<AsfHeader> p =
      AsfHeader::Parse(test::HeaderOf(test::ReadBytes(test::WmaFixture("protected.wma"))));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->encrypted());
}

TEST(AsfHeaderTest, DurationIsPlayDurationLessPreroll) {
  std::optional<AsfHeader> h = AsfHeader::Parse(Header({kStandard}));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Duration(), 2'400'000'000u);
  EXPECT_EQ(h->max_bit_rate(), 128000u);
  EXPECT_TRUE(h->seekable());

  // A preroll longer than the play duration (or absurdly large) gives 0
  // rather than a wrapped-around figure.
  for (uint64_t preroll : {5000ull, ~0ull}) {
    std::optional<AsfHeader> odd = AsfHeader::Parse(Header({FileProperties(40'000'000, preroll, 1, 0)}));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Duration(), 0u) << preroll;
    EXPECT_FALSE(odd->seekable());
  }
}

TEST(AsfHeaderTest, EncryptionObjectsWhereverTheyMayStand) {
  const Bytes secret = Object(AsfHeader::kContentEncryptionGuid, Bytes(20, 0));
  const Bytes extended = Object(AsfHeader::kExtendedContentEncryptionGuid, Bytes(8, 0));
  const Bytes advanced = Object(AsfHeader::kAdvancedContentEncryptionGuid, Bytes(4, 0));
  const Bytes other = Object(AsfHeader::Guid{1, 2, 3}, Bytes(10, 0));
  struct Case {
    const char* what;
    std::vector<Bytes> objects;
    bool encrypted;
  } cases[] = {
      {"plain", {kStandard, other}, false},
      {"content encryption", {kStandard, secret}, true},
      {"extended content encryption", {extended, kStandard}, true},
      {"advanced, in the header extension", {kStandard, HeaderExtension(Cat(other, advanced))}, true},
      {"advanced, at the top (not where it belongs)", {kStandard, advanced}, false},
  };
  for (const Case& c : cases) {
    std::optional<AsfHeader> h = AsfHeader::Parse(Header(c.objects));
    ASSERT_TRUE(h) << c.what;
    EXPECT_EQ(h->encrypted(), c.encrypted) << c.what;
  }
}

TEST(AsfHeaderTest, MalformedHeadersAreRefused) {
  const Bytes good = Header({kStandard, Object(AsfHeader::Guid{9}, Bytes(8, 0))});
  ASSERT_TRUE(AsfHeader::Parse(good));
  const size_t second = AsfHeader::kPrefixSize + kStandard.size();  // the second object
  auto with = [&](size_t at, uint64_t value, int width) {
    Bytes b = good;
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  Bytes claims_too_much(16, 7);  // an object header claiming 1000 bytes
  Le(claims_too_much, 1000, 8);
  Bytes wrong_guid = good;
  wrong_guid[0] ^= 1;
  struct Case {
    const char* what;
    Bytes header;
  } cases[] = {
      {"not an ASF header", wrong_guid},
      {"header size below its prefix", with(16, 29, 8)},
      {"header size other than the bytes", with(16, good.size() + 1, 8)},
      {"object smaller than its own header", with(second + 16, 23, 8)},
      {"object running past the header", with(second + 16, 33, 8)},
      {"object size near 2^64", with(second + 16, ~0ull, 8)},
      {"no File Properties Object", Header({Object(AsfHeader::Guid{9}, Bytes(8, 0))})},
      {"File Properties Object cut short", Header({Object(AsfHeader::kFilePropertiesGuid, Bytes(60, 0))})},
      {"broken object inside the header extension",
       Header({kStandard, HeaderExtension(Cat(Object(AsfHeader::Guid{7}, Bytes(4, 0)), claims_too_much))})},
  };
  for (const Case& c : cases) EXPECT_FALSE(AsfHeader::Parse(c.header)) << c.what;

  Bytes too_big = good;
  too_big.resize(AsfHeader::kPrefixSize);
  uint64_t huge = AsfHeader::kMaxHeaderSize + 1;
  for (int i = 0; i < 8; ++i) too_big[16 + i] = static_cast<uint8_t>(huge >> (8 * i));
  EXPECT_FALSE(AsfHeader::HeaderSize(too_big));
  EXPECT_FALSE(AsfHeader::HeaderSize(Bytes(good.begin(), good.begin() + 29)));
  // A child count above what the bytes hold ends the walk at the last object.
  EXPECT_TRUE(AsfHeader::Parse(with(24, 0xFFFFFFFF, 4)));
}

// An attribute object whose record count is more than its bytes can hold
// is refused: the attribute reader would loop over the count (a fuzzed
// header with counts of 65535 kept it busy for seconds per file).
TEST(AsfHeaderTest, AttributeCountsBeyondTheObjectAreRefused) {
  auto records = [](uint64_t count, size_t record_size, size_t records_present) {
    Bytes body;
    Le(body, count, 2);
    body.insert(body.end(), record_size * records_present, 0);
    return body;
  };
  struct Case {
    const char* what;
    const AsfHeader::Guid& guid;
    size_t record_size;
    bool nested;
  } cases[] = {
      {"Extended Content Description", AsfHeader::kExtendedContentDescriptionGuid, 6, false},
      {"Metadata", AsfHeader::kMetadataGuid, 12, true},
      {"Metadata Library", AsfHeader::kMetadataLibraryGuid, 12, true},
  };
  for (const Case& c : cases) {
    auto header = [&](uint64_t count) {
      Bytes object = Object(c.guid, records(count, c.record_size, 2));
      return Header({kStandard, c.nested ? HeaderExtension(object) : object});
    };
    EXPECT_TRUE(AsfHeader::Parse(header(2))) << c.what;
    EXPECT_TRUE(AsfHeader::Parse(header(0))) << c.what;
    EXPECT_FALSE(AsfHeader::Parse(header(3))) << c.what;
    EXPECT_FALSE(AsfHeader::Parse(header(0xFFFF))) << c.what;
    // A body too short even for the count.
    Bytes bare = Object(c.guid, Bytes(1, 0));
    EXPECT_FALSE(AsfHeader::Parse(Header({kStandard, c.nested ? HeaderExtension(bare) : bare}))) << c.what;
  }
}

TEST(AsfHeaderTest, SetFileSizeWritesTheFilePropertiesField) {
  Bytes h = Header({Object(AsfHeader::Guid{9}, Bytes(8, 0)), kStandard});
  ASSERT_TRUE(AsfHeader::SetFileSize(h, 0x0102030405060708ull));
  const size_t field = AsfHeader::kPrefixSize + 32 + 40;
  EXPECT_EQ(Bytes(h.begin() + field, h.begin() + field + 8), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(AsfHeader::Parse(h)->file_size(), 0x0102030405060708ull);
  Bytes none = Header({Object(AsfHeader::Guid{9}, Bytes(8, 0))});
  EXPECT_FALSE(AsfHeader::SetFileSize(none, 5));
}

}  // namespace
}  // namespace zef
