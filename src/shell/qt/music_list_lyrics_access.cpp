// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/music_list_lyrics_access.h"

#include "browser/music_summary.h"
#include "browser/qt/music_list.h"
#include "media/wma_protection.h"
#include "platform/file_extension.h"

namespace zef {

namespace {

constexpr int kMarkingColumn = 1;
constexpr int kTimeColumn = 3;

}  // namespace

bool MusicListLyricsAccess::FolderList() const { return list_.ListMode() == MusicList::Mode::kFolderList; }

std::vector<ListRow> MusicListLyricsAccess::Rows() const {
  const std::vector<int> selected = list_.SelectedRows();
  const std::vector<MusicListRow>& rows = list_.Model()->Rows();
  std::vector<ListRow> out;
  out.reserve(rows.size());
  for (const MusicListRow& r : rows) {
    // The marking column is reported only for music files in folder-list mode; other rows get an
    // empty marking.
    const bool music = FolderList() && r.IsMusicFile();
    out.push_back({r.Name(), music ? r.columns[kMarkingColumn] : std::string(), false});
  }
  // Selected indices outside the rows are ignored.
  for (int row : selected) {
    if (row >= 0 && row < static_cast<int>(out.size())) out[static_cast<size_t>(row)].selected = true;
  }
  return out;
}

std::string MusicListLyricsAccess::Folder() const { return list_.ListedFolder(); }

std::optional<FileFacts> MusicListLyricsAccess::SingleSelectionFacts() const {
  const std::vector<int> selected = list_.SelectedRows();
  // An empty or multiple selection gives no facts. A non-music row, or a file found vanished when
  // its summary is read, gives facts with music_file false.
  if (selected.size() != 1) return std::nullopt;
  const MusicListRow& row = list_.Model()->Row(selected[0]);
  FileFacts facts;
  if (!FolderList() || !row.IsMusicFile()) {
    facts.music_file = false;
    return facts;
  }
  const std::string path = list_.Model()->PathOf(selected[0]);
  MusicSummary summary;
  if (ReadMusicSummary(path, summary) == SummaryRead::kVanished) {
    facts.music_file = false;
    return facts;
  }
  facts.vbr = summary.IsVbr();
  facts.drm = summary.IsProtected();
  facts.broken = summary.IsBroken();
  // The WMA protection check runs only for files with the wma extension.
  facts.wm_drm = HasExtension(path, "wma") && CheckWmaProtection(path) == kClassWmaDrm;
  facts.marking_state = summary.marking_state;
  facts.marked_model = summary.model_name;
  return facts;
}

std::vector<ListedFile> MusicListLyricsAccess::SelectedFiles() const {
  std::vector<ListedFile> out;
  for (int row : list_.SelectedRows()) {
    const MusicListRow& r = list_.Model()->Row(row);
    const bool music = FolderList() && r.IsMusicFile();
    // Each entry holds the path and the time column. For music files in folder-list mode it also
    // holds the marking column; otherwise the marking is empty.
    out.push_back(
        {list_.Model()->PathOf(row), r.columns[kTimeColumn], music ? r.columns[kMarkingColumn] : ""});
  }
  return out;
}

void MusicListLyricsAccess::RefreshPath(const std::string& path) { list_.RefreshPath(path); }

}  // namespace zef
