// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zef/write_report.h"

namespace zef {

// A WMA file keeps its lyrics block (plain form, no frame around it) as the
// binary value of the "WM/Lyrics" attribute.

// The largest block a WMA file takes and hands back.
inline constexpr size_t kMaxWmaLyricsBlock = 65535;

// Writes `block` as "WM/Lyrics" (binary) in place of the old value, in one
// save. A non-empty `copy_path` that differs from `path` names a new file
// (it must not exist) that receives the result instead of the music file.
// A protected file is written only when the current model supports WM DRM.
// Returns 0 when written, 17 (kWriteWmaFailed) otherwise, also for a block
// larger than 65535 bytes, which could not be read back. An old value that
// was not a ZEF block (a player's own lyrics) is listed in the report as
// replaced.
int WriteLyricsWma(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path = {},
                   WriteReport* report = nullptr);

// Reads "WM/Lyrics" into `block`. False when the editor cannot open the
// file, the file is protected and the current model does not support WM
// DRM, the attribute is missing or empty, or its value is larger than
// 65535 bytes.
bool ReadLyricsBlockWma(const std::string& path, std::vector<uint8_t>& block);

// Empties "WM/Lyrics" (an empty binary value stays behind) and saves, when
// it holds a ZEF block. False when the editor cannot open the file
// (protected files are opened), or "WM/Lyrics" holds no ZEF block (lyrics
// of other programs are left as they are, and so is the file), or the save
// fails. True when lyrics were removed.
bool RemoveLyricsWma(const std::string& path);

}  // namespace zef
