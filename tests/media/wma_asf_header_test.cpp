// SPDX-License-Identifier: GPL-3.0-or-later
// The ASF header object: the figures and the protection read straight from it.
#include <gtest/gtest.h>

#include "media/asf_header.h"
#include "wma_test_support.h"

namespace zef {
namespace {

using test::Bytes;

// Appends the low `width` bytes of `v`, least significant first, so widths of 2, 4 and 8 give the
// little-endian fields the header reader expects; any higher bits of `v` are dropped.
void Le(Bytes& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Wraps `body` in an object header of the 16-byte GUID and an 8-byte size that counts the header
// too, so an 8-byte body gives a 32-byte object.
Bytes Object(const AsfHeader::Guid& guid, const Bytes& body) {
  Bytes o(guid.begin(), guid.end());
  Le(o, AsfHeader::kObjectHeaderSize + body.size(), 8);
  o.insert(o.end(), body.begin(), body.end());
  return o;
}

// A File Properties Object, field by field.
Bytes FileProperties(uint64_t play_duration, uint64_t preroll_ms, uint32_t flags, uint32_t max_bit_rate) {
  // The body adds up to 80 bytes (16 + six 8-byte fields + four 4-byte fields); play duration sits
  // 64 bytes into the object (24 + 16 + 3 × 8), the offset the attribute tests patch directly.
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
  // The data size field is 18 bytes into the body (16 + 2), so 42 bytes into the object; the tests
  // below lower its first byte to make it disagree with the nested bytes.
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

// Writes a 30-byte prefix (GUID, 8-byte total size, 4-byte child count, two single bytes) and then
// the objects; the size counts the prefix, so the result matches its stated size when kPrefixSize
// is that same prefix length.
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

// Play duration is in 100 ns units and preroll in milliseconds: 3100 ms is 31,000,000 units, so
// this object should give a Duration of exactly 2,400,000,000 (240 s), with flags 2 and a maximum
// bit rate of 128000.
const Bytes kStandard = FileProperties(2'400'000'000ull + 31'000'000ull, 3100, 2, 128000);

TEST(AsfHeaderTest, FixtureFigures) {
  const Bytes file = test::ReadBytes(test::WmaFixture("tagged.wma"));
  std::optional<AsfHeader> h = AsfHeader::Parse(test::HeaderOf(file));
  ASSERT_TRUE(h);
  // The header's file size field must agree with the real length of the fixture.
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

// Duration is play duration minus preroll × 10,000; with flags 1 and a zero bit rate the odd cases
// also read as not seekable.
TEST(AsfHeaderTest, DurationIsPlayDurationLessPreroll) {
  std::optional<AsfHeader> h = AsfHeader::Parse(Header({kStandard}));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->Duration(), 2'400'000'000u);
  EXPECT_EQ(h->max_bit_rate(), 128000u);
  EXPECT_TRUE(h->seekable());

  // A preroll longer than the play duration (or absurdly large) gives 0
  // rather than a wrapped-around figure.
  for (uint64_t preroll : {5000ull, ~0ull}) {
    // 5000 ms is 50,000,000 units, more than the 40,000,000 of play duration, and ~0 would
    // overflow when scaled by 10,000; both must come out as 0.
    std::optional<AsfHeader> odd = AsfHeader::Parse(Header({FileProperties(40'000'000, preroll, 1, 0)}));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Duration(), 0u) << preroll;
    EXPECT_FALSE(odd->seekable());
  }
}

// Content encryption and extended content encryption count anywhere at the top level, even ahead
// of File Properties; advanced content encryption counts only when nested in the header extension.
TEST(AsfHeaderTest, EncryptionObjectsWhereverTheyMayStand) {
  const Bytes secret = Object(AsfHeader::kContentEncryptionGuid, Bytes(20, 0));
  const Bytes extended = Object(AsfHeader::kExtendedContentEncryptionGuid, Bytes(8, 0));
  const Bytes advanced = Object(AsfHeader::kAdvancedContentEncryptionGuid, Bytes(4, 0));
  // A GUID of no known kind with a 10-byte body, present to show unknown objects are stepped over.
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
  // Every case must still parse: where these objects stand changes only the encrypted flag, never
  // whether the header is taken.
  for (const Case& c : cases) {
    std::optional<AsfHeader> h = AsfHeader::Parse(Header(c.objects));
    ASSERT_TRUE(h) << c.what;
    EXPECT_EQ(h->encrypted(), c.encrypted) << c.what;
  }
}

TEST(AsfHeaderTest, MalformedHeadersAreRefused) {
  // The second object is 32 bytes (24-byte object header + 8 zero bytes), which bounds the sizes
  // tried on it below: 23 is under its own header, 33 runs one byte past the end.
  const Bytes good = Header({kStandard, Object(AsfHeader::Guid{9}, Bytes(8, 0))});
  ASSERT_TRUE(AsfHeader::Parse(good));
  const size_t second = AsfHeader::kPrefixSize + kStandard.size();  // the second object
  // Overwrites `width` little-endian bytes at offset `at` of a copy of the good header, leaving
  // every other byte as it was.
  auto with = [&](size_t at, uint64_t value, int width) {
    Bytes b = good;
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  // Only the 24-byte object header is present, yet its size field claims 1000 bytes, so the nested
  // walk must catch an object that overruns its parent.
  Bytes claims_too_much(16, 7);  // an object header claiming 1000 bytes
  Le(claims_too_much, 1000, 8);
  Bytes wrong_guid = good;
  // Flipping one bit of the header GUID is enough for the header to be rejected outright.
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
  // Each case alters one thing in an otherwise good header, so a rejection points at that one
  // check; ~0 as an object size checks that offset plus size cannot wrap around.
  for (const Case& c : cases) EXPECT_FALSE(AsfHeader::Parse(c.header)) << c.what;

  Bytes too_big = good;
  // Only the prefix is kept: HeaderSize must refuse a stated size above kMaxHeaderSize from those
  // bytes alone, and refuse 29 bytes as too short for the prefix.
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
// A descriptor of the Extended Content Description Object.
Bytes Descriptor(uint64_t name_length, uint64_t type, uint64_t declared, size_t value_bytes) {
  // Layout is name length (2), name, type (2), stated value length (2), then `value_bytes` of
  // value, so stated and actual value lengths can differ on purpose.
  Bytes r;
  Le(r, name_length, 2);
  r.insert(r.end(), name_length, 'n');
  Le(r, type, 2);
  Le(r, declared, 2);
  r.insert(r.end(), value_bytes, 0);
  return r;
}

// A record of the Metadata and Metadata Library Objects.
Bytes MetadataRecord(uint64_t name_length, uint64_t type, uint64_t declared, size_t value_bytes) {
  // Unlike Descriptor, the name length, type and 4-byte value length all come before the name, and
  // language and stream are fixed at 0.
  Bytes r;
  Le(r, 0, 2);  // language
  Le(r, 0, 2);  // stream
  Le(r, name_length, 2);
  Le(r, type, 2);
  Le(r, declared, 4);
  r.insert(r.end(), name_length, 'n');
  r.insert(r.end(), value_bytes, 0);
  return r;
}

Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// The count is written in 2 bytes, so 0xFFFF is the largest count; `trailing` zero bytes after the
// records let the tests leave bytes unaccounted for.
Bytes Records(uint64_t count, const std::vector<Bytes>& records, size_t trailing = 0) {
  Bytes body;
  Le(body, count, 2);
  for (const Bytes& r : records) body.insert(body.end(), r.begin(), r.end());
  body.insert(body.end(), trailing, 0);
  return body;
}

// The tag library reads attribute records field by field and takes the next
// object from where it stopped: records that do not fill their object
// exactly, as their types read them, are refused.
TEST(AsfHeaderTest, AttributeRecordsMustFillTheirObjectExactly) {
  struct Kind {
    const char* what;
    const AsfHeader::Guid& guid;
    bool nested;
    Bytes (*record)(uint64_t, uint64_t, uint64_t, size_t);
    size_t bool_bytes;
  } kinds[] = {
      {"Extended Content Description", AsfHeader::kExtendedContentDescriptionGuid, false, Descriptor, 4},
      {"Metadata", AsfHeader::kMetadataGuid, true, MetadataRecord, 2},
      {"Metadata Library", AsfHeader::kMetadataLibraryGuid, true, MetadataRecord, 2},
  };
  for (const Kind& k : kinds) {
    // Metadata and Metadata Library objects are placed inside a header extension and the Extended
    // Content Description object at the top level; a refused record makes the whole header
    // refused.
    auto parses = [&](const Bytes& body) {
      Bytes object = Object(k.guid, body);
      return AsfHeader::Parse(Header({kStandard, k.nested ? HeaderExtension(object) : object})).has_value();
    };
    // A name of 4 bytes, type 0, and a value whose stated 6 bytes are all present: 16 bytes as a
    // descriptor, 22 as a metadata record.
    const Bytes text = k.record(4, 0, 6, 6);
    // Type 3 is the DWORD case: only a stated width of 4 is accepted, as the 8-byte case below
    // shows.
    const Bytes dword = k.record(2, 3, 4, 4);
    struct Case {
      const char* what;
      Bytes body;
      bool accepted;
    } cases[] = {
        {"two records", Records(2, {text, dword}), true},
        {"no records", Records(0, {}), true},
        {"every type at its width",
         Records(7,
                 {k.record(2, 0, 2, 2), k.record(2, 1, 3, 3), k.record(2, 2, k.bool_bytes, k.bool_bytes),
                  k.record(2, 3, 4, 4), k.record(2, 4, 8, 8), k.record(2, 5, 2, 2), k.record(2, 6, 16, 16)}),
         true},
        {"unknown type without a value", Records(1, {k.record(2, 9, 0, 0)}), true},
        {"count past the records", Records(3, {text, dword}), false},
        {"count of 65,535", Records(0xFFFF, {text, dword}), false},
        {"bytes left over", Records(2, {text, dword}, 4), false},
        {"count without records", Records(0, {}, 6), false},
        {"DWORD stating 8 bytes", Records(1, {k.record(2, 3, 8, 8)}), false},
        {"unknown type stating a value", Records(1, {k.record(2, 256, 2, 2)}), false},
        {"value past the object", Records(1, {k.record(2, 0, 40, 6)}), false},
        {"name past the object", Cut(Records(1, {k.record(200, 0, 0, 0)}), 150), false},
        {"too short for the count", Bytes(1, 0), false},
    };
    // The boolean width is 4 bytes for descriptors and 2 for metadata records, which is why each
    // kind carries its own bool_bytes.
    for (const Case& c : cases) EXPECT_EQ(parses(c.body), c.accepted) << k.what << ": " << c.what;
  }
}

TEST(AsfHeaderTest, ContentDescriptionAndHeaderExtensionMustAddUp) {
  // The five 2-byte lengths are followed by their string bytes; the object is accepted only when
  // the strings fill it exactly.
  auto description = [](std::vector<uint64_t> lengths, size_t string_bytes) {
    Bytes body;
    for (uint64_t l : lengths) Le(body, l, 2);
    body.insert(body.end(), string_bytes, 'a');
    return Object(AsfHeader::kContentDescriptionGuid, body);
  };
  // 4 + 2 + 0 + 6 + 0 = 12 string bytes fit exactly; 14 leaves 2 bytes over, and a length of 60
  // runs past the object.
  EXPECT_TRUE(AsfHeader::Parse(Header({kStandard, description({4, 2, 0, 6, 0}, 12)})));
  EXPECT_FALSE(AsfHeader::Parse(Header({kStandard, description({4, 2, 0, 6, 0}, 14)})));
  EXPECT_FALSE(AsfHeader::Parse(Header({kStandard, description({4, 2, 0, 60, 0}, 12)})));

  const Bytes nested = Object(AsfHeader::Guid{7}, Bytes(8, 0));
  Bytes extension = HeaderExtension(nested);
  EXPECT_TRUE(AsfHeader::Parse(Header({kStandard, extension})));
  Bytes short_data = extension;
  // The nested object is 32 bytes, so the data size drops to 31 and no longer covers it.
  short_data[AsfHeader::kObjectHeaderSize + 18] -= 1;  // data size one below the nested objects
  EXPECT_FALSE(AsfHeader::Parse(Header({kStandard, short_data})));
  // 10 trailing bytes are fewer than a 24-byte object header, so they cannot be read as an object
  // and the extension is refused.
  Bytes left_over = HeaderExtension(Cat(nested, Bytes(10, 0)));  // 10 bytes: no object
  EXPECT_FALSE(AsfHeader::Parse(Header({kStandard, left_over})));
}

TEST(AsfHeaderTest, SetFileSizeWritesTheFilePropertiesField) {
  // File Properties is placed second so the write has to find it by GUID: it starts after the
  // 30-byte prefix and the 32-byte first object, and the file size field is 40 bytes into it.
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
