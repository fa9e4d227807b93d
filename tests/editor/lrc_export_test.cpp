// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lrc_export.h"

#include <gtest/gtest.h>

#include "lyrics/synced_lyrics_parser.h"
#include "support/temp_dir.h"
#include "zef/block_encoder.h"

namespace zef {
namespace {

// Lines of ordinary lyrics: the parser cuts them into pieces, some on a
// blank, some inside a word.
const std::vector<std::string> kLines = {
    "Amazing grace! How sweet the sound",
    "I once was lost, but now am found; was blind, but now I see.",
    "Should auld acquaintance be forgot, and never brought to mind?",
    "aaaaaaaaaaaaaaa bbbbb cccccccccccccccccccc d",
    "\xBE\xC6\xB8\xAE\xB6\xFB \xBE\xC6\xB8\xAE\xB6\xFB \xBE\xC6\xB6\xF3\xB8\xAE\xBF\xE4 x",  // Hangul
};

TEST(LrcExport, PiecesJoinBackIntoTheLinesTheyWereCutFrom) {
  test::TempDir dir;
  // Half-width Latin (8 dots) and full-width Hangul (16 dots) on 128 dots.
  std::vector<uint8_t> widths(16 + 65536, 16);
  for (int c = 0x20; c < 0x7F; ++c) widths[16 + c] = 8;
  dir.Write("w.uni", std::string(widths.begin(), widths.end()));
  std::string text;
  for (size_t i = 0; i < kLines.size(); ++i) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "[00:%02zu:00]", i * 5);
    text += tag + kLines[i] + "\r\n";
  }
  for (bool fixed : {false, true}) {
    for (bool table : {false, true}) {
      ModelCatalogue catalogue;
      ASSERT_EQ(catalogue.Load(dir.Write("PlayerInfos.ini", std::string("[M]\nName=M\nHiVersion=") +
                                                                (fixed ? "0\nLoVersion=9\n" : "1\nLoVersion=2\n") +
                                                                (table ? "UnicodeInfoFile=w.uni\n" : ""))),
                1);
      const CurrentModel& model = catalogue.Current();
      ParsedLyrics parsed = SyncedLyricsParser(model, AnsiCodePage(), 3000).Parse(text, false);
      ASSERT_GT(parsed.records.size(), kLines.size());  // some lines were cut
      std::vector<uint8_t> block =
          EncodePlainBlock(parsed.records, parsed.record_bytes, BlockParams::From(model, 128), BlockKey{});
      std::optional<DecodedBlock> decoded = DecodeBlock(block, BlockForm::kPlain, catalogue, AnsiCodePage());
      ASSERT_TRUE(decoded);
      std::vector<LyricLineText> lines = LinesFromBlock(*decoded, ModelOfBlock(*decoded, catalogue));
      ASSERT_EQ(lines.size(), kLines.size());
      for (size_t i = 0; i < kLines.size(); ++i) {
        EXPECT_EQ(lines[i].time_cs, static_cast<int32_t>(i * 500));
        if (!fixed) {
          EXPECT_EQ(lines[i].text, kLines[i]) << "table " << table;
          continue;
        }
        // A full fixed row may have ended on a blank that left no trace: the
        // text is the same but for such blanks.
        auto squeeze = [](std::string t) { return std::erase(t, ' '), t; };
        EXPECT_EQ(squeeze(lines[i].text), squeeze(kLines[i])) << "table " << table;
      }
    }
  }
}

TEST(LrcExport, FormatsUtf8LinesWithCrLf) {
  std::vector<LyricLineText> lines = {{150, "one"}, {360000, "\xB0\xA1"}};
  EXPECT_EQ(FormatLrc(lines, "Artist", ""), "[ar:Artist]\r\n[00:01.50]one\r\n[60:00.00]\xEA\xB0\x80\r\n");
}

}  // namespace
}  // namespace zef
