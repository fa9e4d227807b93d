// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "editor/editor_playback.h"
#include "editor/sync_editor.h"
#include "editor/sync_editor_preview.h"
#include "editor/sync_editor_view.h"
#include "editor/sync_rows.h"
#include "platform/memory_settings_store.h"
#include "platform/message_sink.h"

namespace zef::test {

// The sync editor's rules without a window or a player, as the preview
// takes them in editor mode.
class EditorStandIn {
 public:
  // rows is declared before every private member, so it exists when editor_ is built from it. The
  // rows are assigned only afterwards, in the constructor body.
  explicit EditorStandIn(std::vector<EditorRow> rows) { this->rows.Assign(std::move(rows)); }

  SyncRows rows;
  // This is the preview's link into the editor. It lives as long as this object does.
  PreviewEditor& Link() { return link_; }

 private:
  // A playback that is never active and ignores every command, so the editor's rules run with no
  // player behind them.
  struct NoPlayback : EditorPlayback {
    bool IsActive() override { return false; }
    double Position() override { return 0; }
    void SeekTo(int32_t) override {}
    void SeekBy(int32_t) override {}
    void Play(const std::string&) override {}
    void Pause() override {}
    void Stop() override {}
    void StopIfPlaying() override {}
  };
  // A view with no selected rows that declines every dialog. AskTypedLines and EditSettings return
  // false, and ChooseImportFile returns nothing.
  struct NoView : SyncEditorView {
    std::vector<int> SelectedTimeRows() override { return {}; }
    void ShowRow(int) override {}
    bool AskTypedLines(std::vector<std::string>&) override { return false; }
    std::optional<std::string> ChooseImportFile() override { return std::nullopt; }
    bool EditSettings(SyncEditorSettings&) override { return false; }
  };

  NoPlayback playback_;
  NoView view_;
  RecordingMessageSink sink_;
  MemorySettingsStore settings_;
  // editor_ and link_ must stay declared after the members they take, because members are built in
  // declaration order.
  SyncEditor editor_{rows, playback_, view_, sink_, settings_};
  SyncEditorPreview link_{editor_};
};

}  // namespace zef::test
