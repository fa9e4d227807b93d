// SPDX-License-Identifier: GPL-3.0-or-later
// The sync move of the preview: the value check, the editor's rows, or a
// marked file through the program's one sync move.
#include "platform/message_sink.h"
#include "player/chime.h"
#include "player/player_messages.h"
#include "player/preview.h"
#include "player/preview_editor.h"
#include "player/preview_host.h"
#include "player/sync_move_value.h"
#include "player/sync_value_edit.h"

namespace zef {

void Preview::SetSyncValueEdit(SyncValueEdit* edit) {
  value_edit_ = edit;
  if (value_edit_ != nullptr) value_edit_->SetText(FormatSyncMoveValue(value_tenths_));
}

bool Preview::MoveSync(bool later) {
  const std::string selected = host_ != nullptr ? host_->SelectedMusicFile() : std::string();
  if (selected.empty()) {
    PlayChime();
    return false;
  }
  const std::optional<int> tenths =
      ParseSyncMoveValue(value_edit_ != nullptr ? value_edit_->Text() : FormatSyncMoveValue(value_tenths_));
  if (!tenths) sink_.Show(kWrongSyncValueMessage, MessageKind::Warning);
  if (tenths) value_tenths_ = *tenths;
  if (value_edit_ != nullptr) value_edit_->SetText(FormatSyncMoveValue(value_tenths_));
  if (!tenths) return false;

  if (EditorMode()) {
    if (editor_ == nullptr) return false;
    editor_->ShiftTimes(value_tenths_, later);
    // While the editor's rows are shown, the display follows them.
    if (loaded_) {
      LoadFromEditor();
      lines_.SeekToSeconds(last_position_cs_ / 100);
    }
    return true;
  }
  // The value in hundredths: a tenth is exactly ten of them.
  const int32_t d = value_tenths_ * 10;
  return MoveFile(later ? d : -d);
}

bool Preview::MoveFile(int32_t delta_cs) {
  // The file must not be playing while it is written.
  const std::string held = host_->CloseHeldFile();
  const std::string path = held.empty() ? host_->SelectedMusicFile() : held;
  if (path.empty()) {
    sink_.Show(kMsgNoMusicFile, MessageKind::Warning);
    return false;
  }
  if (delta_cs < 0) sink_.Show(kMoveWarning, MessageKind::Warning);
  const bool moved = shift_ && shift_(path, delta_cs, sink_);
  if (!shift_) sink_.Show("Failed to sync move", MessageKind::Error);
  if (!moved) return false;
  sink_.Show(kMoveDone, MessageKind::Information);
  Reset();
  host_->RequestListRefresh();
  return true;
}

}  // namespace zef
