// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/size_text.h"

#include <gtest/gtest.h>

namespace zef {
namespace {

TEST(SizeText, FilesInKilobytesRoundedUp) {
  EXPECT_EQ(FileSizeText(0), "0 KB");
  EXPECT_EQ(FileSizeText(1), "1 KB");
  EXPECT_EQ(FileSizeText(1024), "1 KB");
  EXPECT_EQ(FileSizeText(1025), "2 KB");
  // Past 4 GiB the count does not wrap.
  EXPECT_EQ(FileSizeText(5ULL << 40), "5368709120 KB");
}

TEST(SizeText, DrivesByTheirRanges) {
  struct Case {
    uint64_t bytes;
    bool round_up;
    const char* text;
  } cases[] = {
      {0, true, "0 bytes"},
      {999, true, "999 bytes"},
      {1000, true, "0.99 KB"},
      {5000, false, "4.89 KB"},   // 5000 / 1024 + 0.01 = 4.8928...
      {10229, true, "10.00 KB"},  // the boundaries are those of the table, odd as they look
      {10230, false, "9 KB"},
      {10230, true, "10 KB"},  // a remainder rounds up
      {10240, true, "10 KB"},  // none does not
      {999 * 1024, true, "999 KB"},
      {1000 * 1024, false, "0.99 MB"},  // 1000 KB and more: megabytes with decimals
      {1023 * 1024, true, "1.01 MB"},
      {10475274, true, "10.00 MB"},
      {10475275, false, "9 MB"},
      {10475275, true, "10 MB"},
      {999ULL * 1048576, true, "999 MB"},
      {1000ULL * 1048576, true, "0.99 GB"},
      {107363444981ULL, false, "100.00 GB"},
      {107363444982ULL, false, "99 GB"},
      {107363444982ULL, true, "100 GB"},
      {2000ULL * 1073741824, false, "2000 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(DiskSizeText(c.bytes, c.round_up), c.text) << c.bytes;
}

}  // namespace
}  // namespace zef
