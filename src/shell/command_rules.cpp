// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_rules.h"

#include <algorithm>

#include "zef/file_info.h"

namespace zef {

namespace {

// A folder has an empty column and an unmarked file shows "NO"; anything else counts as marked,
// whatever its model.
bool IsMarked(const ListRow& row) { return !row.marking.empty() && row.marking != "NO"; }

// Builds a decision that only shows `text`; batch stays empty.
CommandDecision Message(const char* text, MessageKind kind = MessageKind::Information) {
  CommandDecision d;
  d.action = CommandDecision::Action::kMessage;
  d.message = text;
  d.kind = kind;
  return d;
}

}  // namespace

CommandDecision DecideZefMarking(const std::vector<ListRow>& rows, const std::optional<FileFacts>& single,
                                 const ModelFacts& model) {
  using namespace command_message;
  // The default decision is kNothing, so an empty list does nothing at all.
  if (rows.empty()) return {};
  const auto selected = std::count_if(rows.begin(), rows.end(), [](const ListRow& r) { return r.selected; });
  // These checks apply only with one selected row and its summary. VBR is tested first, so a
  // marked VBR file gets the VBR message.
  if (selected == 1 && single) {
    if (single->vbr) return Message(kVbrNotSupported);
    if (single->marking_state == kStateMarked) return Message(kAlreadyMarked);
  }
  if (selected == 0) return Message(kNoMusicFile);
  // Rows that are not selected pass the test; selected is at least 1 here, so this means every
  // selected row is marked.
  if (std::all_of(rows.begin(), rows.end(), [](const ListRow& r) { return !r.selected || IsMarked(r); })) {
    return Message(kAlreadyMarked);
  }
  // When every row is selected, the loop takes all rows. Otherwise it takes only the selected
  // ones.
  const bool all_selected = selected == static_cast<long>(rows.size());
  CommandDecision d;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ListRow& r = rows[i];
    if (!all_selected && !r.selected) continue;
    // The column shows the model's label; a file marked for the current
    // model is left out, whichever of the two the column holds.
    if (r.marking.empty() || r.marking == model.name || r.marking == model.label) continue;
    d.batch.emplace_back(static_cast<int>(i), r.name);
  }
  // The batch can still be empty when the candidates are only folders or files already marked for
  // this model.
  if (d.batch.empty()) return Message(kNoMusicFile);
  d.action = CommandDecision::Action::kOpenBatch;
  return d;
}

CommandDecision DecideDeleteLyrics(const std::vector<ListRow>& rows) {
  using namespace command_message;
  CommandDecision d;
  bool any_selected = false;
  bool folder_selected = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ListRow& r = rows[i];
    if (!r.selected) continue;
    any_selected = true;
    // One folder in the selection makes the message kNoMusicFile, even beside selected files.
    if (r.marking.empty()) folder_selected = true;
    if (IsMarked(r)) d.batch.emplace_back(static_cast<int>(i), r.name);
  }
  // Example: two selected "NO" rows give kNoZefFiles; one "NO" row and a folder give kNoMusicFile.
  if (d.batch.empty()) return Message(!any_selected || folder_selected ? kNoMusicFile : kNoZefFiles);
  // The batch is kept, for the caller to use once the question kConfirmDelete is answered.
  d.action = CommandDecision::Action::kAsk;
  d.message = kConfirmDelete;
  d.kind = MessageKind::Question;
  return d;
}

std::optional<std::string> CheckEnterEditor(int selected, const std::optional<FileFacts>& file,
                                            const ModelFacts& model) {
  using namespace command_message;
  // The order of the tests decides which message wins: the selection count first, then the file's
  // facts.
  if (selected == 0) return kNoMusicFile;
  if (selected > 1) return kOneAtATime;
  if (!file || !file->music_file) return kNoMusicFile;
  // A DRM wrapper always refuses; Windows Media DRM refuses only when the model cannot take it.
  if (file->drm || (file->wm_drm && !model.wm_drm)) return kDrmNoEdit;
  if (file->broken) return kMayBeBroken;
  if (file->vbr && !model.vbr) return kVbrNotSupported;
  // A marked file with no recorded model passes, as does one marked for the current model.
  if (file->marking_state == kStateMarked && !file->marked_model.empty() &&
      file->marked_model != model.name) {
    return kOtherModel;
  }
  return std::nullopt;
}

std::vector<int> GreyedListMenuItems(const ListMenuContext& c) {
  using Place = ListMenuContext::Place;
  const std::vector<int> no_selection = {kMenuPlay,   kMenuEdit,   kMenuSearch,
                                         kMenuDelete, kMenuRename, kMenuDeleteLyrics};
  const std::vector<int> not_one_file = {kMenuPlay, kMenuSearch, kMenuDeleteLyrics, kMenuEdit,
                                         kMenuNewFolder};
  switch (c.place) {
    case Place::kDriveOrShellList:
      // A drive or shell list greys everything except select all and refresh.
      return {kMenuPlay, kMenuEdit, kMenuSearch, kMenuDelete, kMenuRename, kMenuDeleteLyrics, kMenuNewFolder};
    case Place::kFolder:
      // An empty folder also greys select all, but leaves new folder usable.
      if (c.row_count == 0) {
        return {kMenuPlay,   kMenuSearch,       kMenuEdit,     kMenuDelete,
                kMenuRename, kMenuDeleteLyrics, kMenuSelectAll};
      }
      if (c.selected == 0) return no_selection;
      // One music file leaves every item usable except new folder, and delete lyrics when the file
      // has no tag or no block.
      if (c.selected == 1 && c.single && c.single->music_file) {
        // No ID3v2 tag (3) or no block (5): nothing to delete.
        if (c.single->marking_state == kStateNoTag || c.single->marking_state == kStateNoBlock)
          return {kMenuNewFolder, kMenuDeleteLyrics};
        return {kMenuNewFolder};
      }
      // Reached with several rows selected, or with one row that is not a music file or has no
      // summary.
      return not_one_file;
    case Place::kDesktop: {
      if (c.selected == 0) return no_selection;
      if (c.desktop_selection_is_file) return {kMenuSearch};
      std::vector<int> greyed = not_one_file;
      // Adds delete and rename to the items greyed for a selection that is not one file.
      if (c.desktop_name_is_empty_type) {
        greyed.push_back(kMenuDelete);
        greyed.push_back(kMenuRename);
      }
      return greyed;
    }
  }
  // Reached only for a place outside the three listed.
  return {};
}

}  // namespace zef
