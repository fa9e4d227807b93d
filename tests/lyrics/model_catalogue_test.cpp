// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/model_catalogue.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace zef {
namespace {

// Builds a bracketed header followed by the given CRLF body, which supplies its own line breaks.
std::string Section(const std::string& section, const std::string& body) {
  return "[" + section + "]\r\n" + body;
}

const std::string kModel1 =
    Section("MODEL1", "Name=MODEL1\r\nHiVersion=1\r\nLoVersion=2\r\nUnicodeInfoFile=w.uni\r\n");

class CatalogueTest : public ::testing::Test {
 protected:
  // Writes the text to PlayerInfos.ini in the temporary folder, then loads it; the result is the
  // number of accepted models, or a negative code on failure.
  int Load(const std::string& text) { return catalogue.Load(dir.Write("PlayerInfos.ini", text)); }
  test::TempDir dir;
  ModelCatalogue catalogue;
};

// Text with no bracket gives no section, so no model.
TEST_F(CatalogueTest, ScansBracketsAnywhereAndStopsAtAnUnclosedOne) {
  EXPECT_EQ(Load("Name=MODEL1\r\nHiVersion=1\r\n"), 0);
  EXPECT_EQ(Load(kModel1 + "Note=see [MODEL1] and [elsewhere]\r\n"), 2);  // a value's bracket counts
  EXPECT_EQ(catalogue.At(1)->name, "MODEL1");                          // read from the first section
  // Scanning stops at the unclosed bracket, so only the first section counts.
  EXPECT_EQ(Load(kModel1 + "[MODEL2 never closed\r\nName=MODEL2\r\nHiVersion=1\r\nLoVersion=1\r\n"), 1);
}

// A section is kept only if Name starts with the section name, ignoring case, and both versions
// are present and not negative.
TEST_F(CatalogueTest, AcceptsOnlyNamedVersionedSections) {
  struct Case {
    std::string body;
    bool accepted;
  } cases[] = {
      {"Name=model1 Deluxe Edition\r\nHiVersion=1\r\nLoVersion=0\r\n", true},  // prefix, any case
      {"Name=MODEL\r\nHiVersion=1\r\nLoVersion=0\r\n", false},                 // shorter than the section
      {"HiVersion=1\r\nLoVersion=0\r\n", false},                               // Name defaults to Nothing
      {"Name=NOTHINGNESS\r\nHiVersion=1\r\nLoVersion=0\r\n", false},
      {"Name=MODEL1\r\nLoVersion=0\r\n", false},
      {"Name=MODEL1\r\nHiVersion=1\r\n", false},
      {"Name=MODEL1\r\nHiVersion=-1\r\nLoVersion=0\r\n", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(Section("MODEL1", c.body)), c.accepted ? 1 : 0) << c.body;
  }
}

// The list keeps values as written, while Current() clamps them: 0 lines become 2, 500 dots become
// 128, a two-byte width of 51 becomes 16, VBRSupport=2 reads as false.
TEST_F(CatalogueTest, ListKeepsRawValuesWhileTheCurrentModelIsClamped) {
  ASSERT_EQ(Load(Section("M", "Name=M\r\nHiVersion=1\r\nLoVersion=0\r\nDisplayLines=0\r\n"
                              "WidthsDot=500\r\nOneByteDot=3\r\nTwoByteDot=51\r\nVBRSupport=2\r\n"
                              "WmDrm=1\r\n")),
            1);
  const PlayerModel& m = *catalogue.At(0);
  EXPECT_EQ(m.display_lines, 0);
  EXPECT_EQ(m.display_width, 500);
  const CurrentModel& c = catalogue.Current();
  EXPECT_EQ(c.display_lines, 2);
  EXPECT_EQ(c.display_width, 128);
  EXPECT_EQ(c.one_byte_dot, 3);
  EXPECT_EQ(c.two_byte_dot, 16);
  EXPECT_FALSE(c.vbr);
  EXPECT_TRUE(c.wm_drm);
  // Version 1.0 gives the variable-row format.
  EXPECT_FALSE(c.IsFixedRow());
}

// The versions keep only their low byte and the width its low 16 bits: 256 becomes 0, 265 - 256 =
// 9, and 65600 - 65536 = 64.
TEST_F(CatalogueTest, IntegersAreTruncatedToTheFieldWidth) {
  ASSERT_EQ(Load(Section("M", "Name=M\r\nHiVersion=256\r\nLoVersion=265\r\nWidthsDot=65600\r\n")), 1);
  EXPECT_EQ(catalogue.At(0)->version_hi, 0);
  EXPECT_EQ(catalogue.At(0)->version_lo, 9);
  EXPECT_EQ(catalogue.At(0)->display_width, 64);
  // The truncated version 0.9 selects the fixed-row format.
  EXPECT_TRUE(catalogue.Current().IsFixedRow());
}

// On an empty catalogue Select returns false; with models loaded, an index outside 0..Count()-1
// selects model 0 and still returns true.
TEST_F(CatalogueTest, SelectClampsTheIndexAndRefusesAnEmptyCatalogue) {
  EXPECT_FALSE(catalogue.Select(0));
  std::string two = kModel1 + Section("MODEL2", "Name=MODEL2\r\nHiVersion=0\r\nLoVersion=9\r\n");
  ASSERT_EQ(Load(two), 2);
  EXPECT_TRUE(catalogue.Select(1));
  EXPECT_EQ(catalogue.CurrentIndex(), 1);
  for (int index : {-5, 2, 0}) {
    catalogue.Select(1);
    EXPECT_TRUE(catalogue.Select(index));
    EXPECT_EQ(catalogue.CurrentIndex(), 0) << index;
  }
  // Reloading a text with no model empties the catalogue again.
  ASSERT_EQ(Load("no models here"), 0);
  EXPECT_FALSE(catalogue.Select(0));
}

TEST_F(CatalogueTest, WidthTablePathsAndLoading) {
  // A 16-byte header plus one width byte per UCS-2 code unit, every byte 8.
  dir.Write("w.uni", std::string(16 + 65536, '\x08'));
  std::string text = kModel1;
  for (const char* value : {"null", "NULL", ""}) {
    std::string name = std::string("MODEL_") + (*value ? value : "EMPTY");
    text += Section(name, "Name=" + name + "\r\nHiVersion=1\r\nLoVersion=0\r\nUnicodeInfoFile=" + value + "\r\n");
  }
  text += Section("MODEL_GONE", "Name=MODEL_GONE\r\nHiVersion=1\r\nLoVersion=0\r\nUnicodeInfoFile=gone.uni\r\n");
  ASSERT_EQ(Load(text), 5);
  // A named table file is resolved against the folder of the catalogue file.
  EXPECT_EQ(catalogue.At(0)->width_table_path, dir.Folder() + "w.uni");
  ASSERT_NE(catalogue.Current().width_table, nullptr);
  EXPECT_EQ(catalogue.Current().width_table->Width(u'A'), 8);
  for (int i = 1; i <= 3; ++i) {
    // "null", "NULL" and an empty value all leave the path empty, so no table is loaded.
    EXPECT_EQ(catalogue.At(i)->width_table_path, "") << i;
    catalogue.Select(i);
    EXPECT_EQ(catalogue.Current().width_table, nullptr);
  }
  catalogue.Select(4);  // named, but the file cannot be opened
  EXPECT_EQ(catalogue.Current().width_table, nullptr);
}

TEST_F(CatalogueTest, LoadFailuresLeaveTheCatalogueAlone) {
  ASSERT_EQ(Load(kModel1), 1);
  // Both failures return distinct negative codes and keep the model loaded earlier.
  EXPECT_EQ(catalogue.Load("PlayerInfos.ini"), -1);
  EXPECT_EQ(catalogue.Load(dir.Path("missing.ini")), -2);
  EXPECT_EQ(catalogue.Count(), 1);
}

TEST_F(CatalogueTest, CollectsAtMost64SectionNames) {
  std::string text;
  for (int i = 0; i < 70; ++i) {
    std::string name = "M" + std::to_string(i);
    text += Section(name, "Name=" + name + "\r\nHiVersion=1\r\nLoVersion=0\r\n");
  }
  // Seventy sections are written, but collection stops at the limit.
  EXPECT_EQ(Load(text), ModelCatalogue::kMaxSections);
}

// Models are tried in catalogue order, the name compared as a prefix of the block text without
// regard to case, so MODEL1 wins over MODEL10.
TEST_F(CatalogueTest, FindModelForBlockTakesTheFirstPrefixInCatalogueOrder) {
  std::string text = kModel1 +
                     Section("MODEL10", "Name=MODEL10\r\nHiVersion=1\r\nLoVersion=0\r\n") +
                     Section("LONGNAME", "Name=LONGNAME-0123456789ABC\r\nHiVersion=1\r\nLoVersion=0\r\n");
  ASSERT_EQ(Load(text), 3);
  std::array<char, 16> name;
  name.fill('x');
  // The optional array receives the matched model's name as a zero-terminated string.
  EXPECT_EQ(catalogue.FindModelForBlock("MODEL10]", &name), 0);
  EXPECT_STREQ(name.data(), "MODEL1");
  EXPECT_EQ(catalogue.FindModelForBlock("model1]"), 0);
  EXPECT_EQ(catalogue.FindModelForBlock("MODEL"), -1);  // shorter than every name
  EXPECT_EQ(catalogue.FindModelForBlock("OTHER]"), -1);
  EXPECT_EQ(catalogue.FindModelForBlock("LONGNAME-0123456789ABC", &name), 2);
  EXPECT_EQ(std::string(name.data()), "LONGNAME-012345");  // 15 characters and a zero
}

// Only exact matches of the three names map to labels; any other name comes back unchanged.
TEST(ModelLabel, KnownModelsHaveLineCountLabels) {
  EXPECT_EQ(ModelLabel("MODEL1"), "3 LINES");
  EXPECT_EQ(ModelLabel("MODEL2"), "2 LINES");
  EXPECT_EQ(ModelLabel("MODEL3"), "7 LINES");
  EXPECT_EQ(ModelLabel("model1"), "model1");  // exact comparison
  EXPECT_EQ(ModelLabel("MODEL10"), "MODEL10");
}

// Loads the data file shipped in the source tree and checks that its three models cover both row
// formats and both a present and an absent width table.
TEST(ShippedCatalogue, HasTheThreeModelsWithBothFamiliesAndRealWidthTables) {
  ModelCatalogue catalogue;
  ASSERT_EQ(catalogue.Load(std::string(ZEF_SOURCE_DIR) + "/data/PlayerInfos.ini"), 3);
  bool fixed = false, variable = false, with_table = false, without_table = false;
  for (int i = 0; i < 3; ++i) {
    const PlayerModel& m = *catalogue.At(i);
    EXPECT_EQ(m.name, "MODEL" + std::to_string(i + 1));
    catalogue.Select(i);
    const CurrentModel& c = catalogue.Current();
    (c.IsFixedRow() ? fixed : variable) = true;
    if (m.width_table_path.empty()) {
      without_table = true;
      continue;
    }
    with_table = true;
    ASSERT_NE(c.width_table, nullptr) << m.width_table_path;
    // The table's bytes include its 16-byte header before the 65536 width entries.
    EXPECT_EQ(c.width_table->Bytes().size(), 16u + 65536u);
    // Half-width and full-width glyphs get the model's two dot widths;
    // control characters and combining marks cannot be shown.
    EXPECT_EQ(c.width_table->Width(u'A'), c.one_byte_dot);
    EXPECT_EQ(c.width_table->Width(u'\xAC00'), c.two_byte_dot);
    EXPECT_EQ(c.width_table->Width(u'\x0007'), 0);
    EXPECT_EQ(c.width_table->Width(u'\x0301'), 0);
  }
  EXPECT_TRUE(fixed && variable && with_table && without_table);
}

}  // namespace
}  // namespace zef
