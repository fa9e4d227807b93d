// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "browser/music_summary.h"

namespace zef {

struct DriveEntry;

// One row of the music list. Column 0 is the row's name: for folder and
// music file rows the entry's name as the file system spells it (bytes that
// need not be UTF-8); columns 1 to 6 are UTF-8 texts. In the folder list,
// columns 0 to 3 are shown ("Name", "Marking", "Size", "Time"); 4 to 6 are
// filled by a row refresh only (bit rate and time, singer, title).
struct MusicListRow {
  enum class Kind { kFolder, kMusicFile, kDrive, kPlace };
  static constexpr int kColumns = 7;

  Kind kind = Kind::kFolder;
  std::array<std::string, kColumns> columns;
  std::string target;  // drive and place rows: the folder they open, ending with "/"
  uint64_t size = 0;   // music files: bytes
  int32_t marking_state = 0;
  int32_t play_time_cs = 0;
  int32_t bit_rate = 0;

  const std::string& Name() const { return columns[0]; }
  bool IsFolder() const { return kind == Kind::kFolder; }
  bool IsMusicFile() const { return kind == Kind::kMusicFile; }
};

MusicListRow FolderRow(std::string name);
// A music file row before its summary is read: name and size only.
MusicListRow MusicFileRow(std::string name, uint64_t size);
// A drive list row: "drive text, blank, label", the kind, and the total
// size (rounded up) and free space (not rounded) when either is non-zero.
MusicListRow DriveRow(const DriveEntry& drive);
// A row for a place outside the folder tree (the network list).
MusicListRow PlaceRow(std::string name, std::string target);

// Fills the "Marking", "Size" and "Time" columns from a music file's
// summary. A listing shows a marked file's model name as stored; a row
// refresh (`refresh`) shows the model's label instead and also fills
// columns 4 to 6. The time column is kept by a refresh, as listed.
void ApplySummary(MusicListRow& row, const MusicSummary& summary, bool refresh);

// "DRM", "BROKEN", "VBR, mm:ss" or "mm:ss".
std::string TimeText(const MusicSummary& summary);

}  // namespace zef
