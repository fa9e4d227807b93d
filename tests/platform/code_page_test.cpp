// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zef {
namespace {

// "가" (U+AC00) is B0 A1 in CP949; "한" (U+D55C) is C7 D1.
const std::string kGaHan = "\xB0\xA1\xC7\xD1";

TEST(CodePage, Cp949RoundTripsThroughUcs2AndUtf8) {
  CodePage cp("CP949");
  std::string ansi = "A " + kGaHan + " \xA1\xE9";  // A1 E9 is the in-line break mark
  std::u16string ucs2 = cp.ToUcs2(ansi);
  EXPECT_EQ(ucs2.substr(0, 4), std::u16string(u"A \xAC00\xD55C"));
  EXPECT_EQ(cp.FromUcs2(ucs2), ansi);
  EXPECT_EQ(cp.ToUtf8(kGaHan), "\xEA\xB0\x80\xED\x95\x9C");
  EXPECT_EQ(cp.FromUtf8("\xEA\xB0\x80\xED\x95\x9C"), kGaHan);
}

TEST(CodePage, LeadBytesComeFromTheCodePage) {
  CodePage cp949("CP949");
  EXPECT_TRUE(cp949.IsDoubleByte());
  EXPECT_TRUE(cp949.IsLeadByte(0x81));
  EXPECT_TRUE(cp949.IsLeadByte(0xB0));
  EXPECT_TRUE(cp949.IsLeadByte(0xFE));
  EXPECT_FALSE(cp949.IsLeadByte(0x80));
  EXPECT_FALSE(cp949.IsLeadByte(0xFF));
  EXPECT_FALSE(cp949.IsLeadByte('A'));

  CodePage cp1252("CP1252");
  EXPECT_FALSE(cp1252.IsDoubleByte());
  EXPECT_EQ(cp1252.ToUcs2("caf\xE9"), std::u16string(u"caf\xE9"));
}

TEST(CodePage, WhatCannotBeConvertedBecomesTheDefaultCharacter) {
  CodePage cp("CP949");
  // Thai has no place in CP949; an unpaired surrogate is no character at all.
  EXPECT_EQ(cp.FromUcs2(u"a\x0E01" u"b"), "a?b");
  EXPECT_EQ(cp.FromUcs2(std::u16string(1, char16_t(0xD800))), "?");
  // A byte no character starts with, and a lead byte cut off at the end.
  EXPECT_EQ(cp.ToUcs2("a\xFF" "b"), std::u16string(u"a?b"));
  EXPECT_EQ(cp.ToUcs2("a\xB0"), std::u16string(u"a?"));
  EXPECT_EQ(cp.ToUcs2("a\xFE\xA1" "b"), std::u16string(u"a?b"));  // an unassigned pair is one character
  // A character outside the BMP becomes a surrogate pair, then "?" in CP949.
  std::u16string pair = CodePage::Utf8ToUcs2("\xF0\x9F\x8E\xB5");
  EXPECT_EQ(pair, std::u16string(u"\xD83C\xDFB5"));
  EXPECT_EQ(CodePage::Ucs2ToUtf8(pair), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(cp.FromUtf8("x\xF0\x9F\x8E\xB5"), "x?");
}

TEST(CodePage, InvalidUtf8BecomesQuestionMarks) {
  struct Case {
    const char* in;
    std::u16string out;
  } cases[] = {
      {"\xC0\xAF", u"??"},          // overlong "/"
      {"\xED\xA0\x80", u"???"},     // encoded surrogate
      {"\xE2\x82", u"??"},          // cut short
      {"a\x80z", u"a?z"},           // stray continuation byte
      {"\xF4\x90\x80\x80", u"????"} // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(CodePage::Utf8ToUcs2(c.in), c.out) << c.in;
}

TEST(CodePage, CharBoundaryNeverSplitsADoubleByteCharacter) {
  CodePage cp("CP949");
  std::string s = "ab" + kGaHan;  // 6 bytes
  EXPECT_EQ(cp.CharBoundary(s, 3), 2u);
  EXPECT_EQ(cp.CharBoundary(s, 4), 4u);
  EXPECT_EQ(cp.CharBoundary(s, 100), 6u);
}

TEST(CodePage, UnknownNamesAreRefused) {
  EXPECT_THROW(CodePage("NO-SUCH-CODEPAGE"), std::invalid_argument);
  EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-CODEPAGE"));
  EXPECT_EQ(AnsiCodePage().Name(), "CP949");
  ASSERT_TRUE(SetAnsiCodePage("CP932"));
  EXPECT_TRUE(AnsiCodePage().IsLeadByte(0x82));
  EXPECT_FALSE(AnsiCodePage().IsLeadByte(0xA1));  // half-width katakana is one byte
  ASSERT_TRUE(SetAnsiCodePage("CP949"));
}

}  // namespace
}  // namespace zef
