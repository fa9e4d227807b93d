// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace zef {

// The "Size" column of a music file: "%u KB" with the byte count divided by
// 1024 and rounded up (0 bytes give "0 KB", 1 byte "1 KB").
std::string FileSizeText(uint64_t bytes);

// The size of a drive in the drive list: bytes up to 999, then KB with two
// decimals up to 10,229 bytes, then whole KB, MB with two decimals, whole MB,
// GB with two decimals and whole GB. With `round_up`, a whole-unit count is
// raised by one when the division leaves a remainder (the total size is
// rounded up, the free space is not).
std::string DiskSizeText(uint64_t bytes, bool round_up);

}  // namespace zef
