// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/line_record.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(LineRecord, VariableRowLayout) {
  //                kind  0  time 24-bit BE    len  "A" UCS-2 LE  U+AC00
  LineRecord want{8, 0, 0x01, 0x86, 0xA0, 4, 0x41, 0x00, 0x00, 0xAC};
  EXPECT_EQ(MakeVariableRecord(8, 100000, u"A\xAC00"), want);
  EXPECT_EQ(VariableRecordTime(want), 100000);
}

TEST(LineRecord, FixedRowLayout) {
  LineRecord r = MakeFixedRecord(7, 0x012345, std::u16string(u"A\0B", 3));
  ASSERT_EQ(r.size(), 54u);
  // kind, time 23..16, 0, time 15..8, time 7..0, 0
  EXPECT_EQ(LineRecord(r.begin(), r.begin() + 6), (LineRecord{7, 0x01, 0, 0x23, 0x45, 0}));
  // slots: "A", a zero character stored as a blank, "B", then blanks
  EXPECT_EQ(LineRecord(r.begin() + 6, r.begin() + 15), (LineRecord{'A', 0, 0, ' ', 0, 0, 'B', 0, 0}));
  for (size_t slot = 3; slot < 16; ++slot) {
    EXPECT_EQ(r[6 + 3 * slot], ' ');
    EXPECT_EQ(r[7 + 3 * slot], 0);
    EXPECT_EQ(r[8 + 3 * slot], 0);
  }
  EXPECT_EQ(FixedRecordTime(r), 0x012345);
}

TEST(LineRecord, OverlongTextsAreCutAtACharacterBoundary) {
  std::u16string long16(200, u'x');
  EXPECT_EQ(MakeVariableRecord(8, 0, long16).size(), 6u + 254u);
  std::string utf8;
  for (int i = 0; i < 100; ++i) utf8 += "\xEA\xB0\x80";  // 300 bytes
  LineRecord r = MakeVariableRecordUtf8(8, 0, utf8);
  EXPECT_EQ(r[5], 255);
  r = MakeFixedRecordUtf8(8, 0, utf8);
  ASSERT_EQ(r.size(), 54u);
  EXPECT_EQ(r[5], 48);  // sixteen three-byte characters fill bytes 6..53
}

}  // namespace
}  // namespace zef
