// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/qt/lyrics_commands.h"

namespace zef {

class MusicList;

// The lyrics commands' view of the music list: its rows with their
// "Marking" and time columns, the listed folder, the selected file's
// summary, and the refresh of a changed file's row (which also counts the
// marked files again). Outside the folder list (drives, places) no row
// counts as a music file.
class MusicListLyricsAccess : public LyricsCommandList {
 public:
  explicit MusicListLyricsAccess(MusicList& list) : list_(list) {}

  std::vector<ListRow> Rows() const override;
  std::string Folder() const override;
  std::optional<FileFacts> SingleSelectionFacts() const override;
  std::vector<ListedFile> SelectedFiles() const override;
  void RefreshPath(const std::string& path) override;

 private:
  bool FolderList() const;

  MusicList& list_;
};

}  // namespace zef
