// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/music_list_row.h"

#include <cstdio>

#include "browser/drive_table.h"
#include "browser/size_text.h"
#include "lyrics/model_catalogue.h"

namespace zef {
namespace {

// Turns centiseconds into minutes and seconds, and negative special times into "00:00": 12345 cs
// gives 12345 / 6000 = 2 minutes and 12345 / 100 % 60 = 3 seconds, "02:03"; minutes are not capped
// at 59.
std::string MinutesSeconds(int32_t play_time_cs) {
  int32_t cs = play_time_cs < 0 ? 0 : play_time_cs;
  char text[32];
  std::snprintf(text, sizeof text, "%.2d:%.2d", cs / 6000, cs / 100 % 60);
  return text;
}

}  // namespace

MusicListRow FolderRow(std::string name) {
  MusicListRow row;
  row.kind = MusicListRow::Kind::kFolder;
  row.columns[0] = std::move(name);
  return row;
}

MusicListRow MusicFileRow(std::string name, uint64_t size) {
  MusicListRow row;
  row.kind = MusicListRow::Kind::kMusicFile;
  row.columns[0] = std::move(name);
  row.size = size;
  row.columns[2] = FileSizeText(size);
  return row;
}

MusicListRow DriveRow(const DriveEntry& drive) {
  MusicListRow row;
  row.kind = MusicListRow::Kind::kDrive;
  // With no drive text the name is the label alone, with no leading blank.
  row.columns[0] = drive.drive_text.empty() ? drive.label : drive.drive_text + " " + drive.label;
  row.columns[1] = drive.kind_text;
  // When both sizes are zero, the size columns stay empty.
  if (drive.total_size != 0 || drive.free_space != 0) {
    row.columns[2] = DiskSizeText(drive.total_size, true);
    row.columns[3] = DiskSizeText(drive.free_space, false);
  }
  row.target = drive.root;
  row.size = drive.total_size;
  return row;
}

MusicListRow PlaceRow(std::string name, std::string target) {
  MusicListRow row;
  row.kind = MusicListRow::Kind::kPlace;
  row.columns[0] = std::move(name);
  row.target = std::move(target);
  return row;
}

std::string TimeText(const MusicSummary& summary) {
  if (summary.IsProtected()) return "DRM";
  if (summary.IsBroken()) return "BROKEN";
  if (summary.IsVbr()) return "VBR, " + MinutesSeconds(summary.play_time_cs);
  return MinutesSeconds(summary.play_time_cs);
}

void ApplySummary(MusicListRow& row, const MusicSummary& summary, bool refresh) {
  row.marking_state = summary.marking_state;
  row.play_time_cs = summary.play_time_cs;
  row.bit_rate = summary.bit_rate;
  if (summary.IsMarked()) {
    // Only a refresh maps the stored model name through ModelLabel.
    row.columns[1] = refresh ? ModelLabel(summary.model_name) : summary.model_name;
  } else {
    // Also used for a file that is marked but names no model (IsMarked needs both).
    row.columns[1] = std::string(kUnmarkedLabel);
  }
  // The size text comes from the row's own size, since the summary carries none.
  row.columns[2] = FileSizeText(row.size);
  if (!refresh) {
    // A listing fills the "Time" column and stops; a refresh leaves that column as it is and fills
    // columns 4 to 6 instead.
    row.columns[3] = TimeText(summary);
    return;
  }
  if (summary.IsVbr()) {
    row.columns[4] = "VBR, " + MinutesSeconds(summary.play_time_cs);
  } else {
    char text[48];
    // Bit/s to kbit/s by integer division: 192000 gives "192 Kbps, ".
    std::snprintf(text, sizeof text, "%d Kbps, ", summary.bit_rate / 1000);
    row.columns[4] = text + MinutesSeconds(summary.play_time_cs);
  }
  row.columns[5] = summary.artist;
  row.columns[6] = summary.title;
}

}  // namespace zef
