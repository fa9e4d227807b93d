// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_payload.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "platform/code_page.h"

namespace zef {
namespace {

std::string Cp(const char* utf8) { return AnsiCodePage().FromUtf8(utf8); }

TEST(LyricsPayload, UnwrapUndoesTheScramblingForEveryKey) {
  const std::string text =
      Cp("[00:01:00]아리랑 아리랑 아라리요\r\n[00:06:00]Twinkle, twinkle, little star\r\n");
  std::string long_text;
  for (int i = 0; i < 40; ++i) long_text += text;  // more than eight groups of 64 columns
  for (uint32_t key : {0u, 1u, 0x00FFu, 0x1234u, 0x8000u, 0xFFFFu}) {
    std::string payload = ScrambleLyrics(long_text, static_cast<uint16_t>(key));
    EXPECT_NE(payload.substr(19, 40),
              ScrambleLyrics(long_text, static_cast<uint16_t>(key ^ 0x0F0F)).substr(19, 40))
        << "the key must change the bytes";
    std::string out;
    ASSERT_EQ(UnwrapLyrics(payload, out, 65535), kUnwrapOk) << key;
    EXPECT_EQ(out, long_text) << key;
  }
  // The scrambled bytes are not the plain ones.
  std::string payload = ScrambleLyrics(text, 0x2468);
  std::string plain_pairs;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    plain_pairs += static_cast<char>('K' + (b >> 4));
    plain_pairs += static_cast<char>('a' + (b & 15));
  }
  EXPECT_NE(payload.substr(19), plain_pairs);
  EXPECT_EQ(payload.substr(0, 13), "[Tollvaneamp]");
  EXPECT_EQ(payload.size(), 19 + 2 * text.size());
}

TEST(LyricsPayload, ReadsAnyPairOfTheByteAndAnyMarkerCase) {
  std::string payload = ScrambleLyrics("abc", 7);
  std::string lower = payload;
  for (size_t i = 0; i < 13; ++i)
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
  std::string out;
  ASSERT_EQ(UnwrapLyrics(lower, out, 100), kUnwrapOk);
  EXPECT_EQ(out, "abc");
  // 'K' + 1 with 'a' - 16 gives the same byte as 'K' with 'a'.
  std::string other = payload;
  other[19] = static_cast<char>(other[19] + 1);
  other[20] = static_cast<char>(other[20] - 16);
  ASSERT_EQ(UnwrapLyrics(other, out, 100), kUnwrapOk);
  EXPECT_EQ(out, "abc");
}

TEST(LyricsPayload, MalformedPayloadsGiveCodes) {
  const std::string good = ScrambleLyrics("lyrics", 99);
  std::string out = "old";
  EXPECT_EQ(UnwrapLyrics("", out, 100), kUnwrapMalformed);
  EXPECT_EQ(out, "");
  EXPECT_EQ(UnwrapLyrics("[Tollvane", out, 100), kUnwrapMalformed);                        // truncated marker
  EXPECT_EQ(UnwrapLyrics("[Tollvaneamq]" + good.substr(13), out, 100), kUnwrapMalformed);  // wrong marker
  EXPECT_EQ(UnwrapLyrics(good.substr(0, 17), out, 100), kUnwrapMalformed);                 // truncated header
  EXPECT_EQ(UnwrapLyrics(good.substr(0, good.size() - 1), out, 100), kUnwrapMalformed);    // odd length
  std::string bad_version = good;
  bad_version[14] = static_cast<char>(bad_version[14] + 1);  // 101
  EXPECT_EQ(UnwrapLyrics(bad_version, out, 100), kUnwrapBadHeader);
  // A header without lyrics bytes is empty lyrics.
  EXPECT_EQ(UnwrapLyrics(good.substr(0, 19), out, 100), kUnwrapOk);
  EXPECT_EQ(out, "");
  // The text ends at a zero character.
  EXPECT_EQ(UnwrapLyrics(good + std::string(1, '\0') + "garbage", out, 100), kUnwrapOk);
  EXPECT_EQ(out, "lyrics");
}

TEST(LyricsPayload, ACallersBufferIsNeverWrittenPastItsCapacity) {
  const std::string text = Cp("가나다라마");  // ten bytes, five characters
  const std::string payload = ScrambleLyrics(text, 1);
  char buffer[16];
  std::memset(buffer, 'Z', sizeof buffer);
  // Capacity 6: five bytes of text at most, cut before the third character.
  ASSERT_EQ(UnwrapLyrics(payload, buffer, 6), kUnwrapOk);
  EXPECT_EQ(std::string(buffer), text.substr(0, 4));
  for (size_t i = 6; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'Z') << i;
  ASSERT_EQ(UnwrapLyrics(payload, buffer, 1), kUnwrapOk);
  EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
}  // namespace zef
