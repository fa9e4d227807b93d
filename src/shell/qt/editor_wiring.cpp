// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/editor_wiring.h"

#include <cstdlib>

#include "editor/media_panel_playback.h"
#include "editor/sync_editor_preview.h"
#include "editor/qt/sync_editor_bar.h"
#include "editor/qt/sync_editor_panel.h"
#include "platform/message_sink.h"
#include "platform/qt/private_event.h"
#include "platform/qt/toggle_button.h"
#include "player/qt/media_panel_widget.h"
#include "shell/command_availability.h"
#include "shell/file_facts.h"
#include "shell/qt/journey_probe.h"
#include "shell/qt/main_window.h"
#include "shell/qt/playback_wiring.h"

namespace zef {

// playback_ must exist before panel_, which takes it, and preview_rows_ comes last because it
// reads panel_'s editor. Members start in declaration order, which matches this list.
EditorWiring::EditorWiring(MainWindow& window, MediaPanelWidget& media, MediaPlayerControl& control,
                           MessageSink& messages, SettingsStore& settings)
    : QObject(&window),
      window_(window),
      messages_(messages),
      playback_(std::make_unique<MediaPanelPlayback>(media.Panel(), control)),
      panel_(new SyncEditorPanel(*playback_, messages, settings, &window)),
      bar_(new SyncEditorBar(&window)),
      media_(&media),
      preview_rows_(std::make_unique<SyncEditorPreview>(panel_->Editor())) {
  // The media panel reads the editor's rows through this preview; the destructor unhooks it again.
  media.SetPreviewEditor(preview_rows_.get());
  window.PlugPanel(PanelSlot::kEditorPanel, panel_);
  window.PlugPanel(PanelSlot::kEditorBar, bar_);
  window.SetEditorKeyHandler(this);
  // Button 3008 and the list menu's 32780 both enter the editor.
  for (int id : {3008, 32780}) window.SetCommand(id, [this] { Enter(); });
  window.SetCommand(3009, [this] { Leave(); });
  // 3003 toggles: it leaves while the editor is shown and enters otherwise.
  window.SetCommand(3003, [this] {
    if (window_.EditorShown()) {
      Leave();
    } else {
      Enter();
    }
  });
  connect(bar_, &SyncEditorBar::commandClicked, this, &EditorWiring::OnBarCommand);
  // Only the variable's presence counts.
  if (std::getenv("ZEF_WIDGET_PROBE") != nullptr) {
    // Where each time was set and what was read: the journeys compare the
    // file's records with what the editor itself read.
    panel_->Editor().SetTimeObserver([](int row, double position, int32_t time) {
      JourneyProbe::Say(
          QStringLiteral("set time row %1 position %2 wrote %3").arg(row).arg(position, 0, 'f', 4).arg(time));
    });
  }
  window.ProvideFeature(Feature::kSyncEditor);
}

// The window removes its key filter before its children (this among them)
// go, so the handler is never called after this.
EditorWiring::~EditorWiring() {
  // media_ is a QPointer, so if the media panel widget is already gone the pointer is null and the
  // unhooking is skipped.
  if (media_) media_->SetPreviewEditor(nullptr);
}

void EditorWiring::Enter() {
  // Without a selected_files callback the list is empty and the check gets a count of 0. File
  // facts are read only when exactly one file is selected.
  const std::vector<std::string> files = selected_files ? selected_files() : std::vector<std::string>{};
  std::optional<FileFacts> facts;
  if (files.size() == 1) facts = ReadFileFacts(files.front());
  const std::optional<std::string> refusal =
      CheckEnterEditor(static_cast<int>(files.size()), facts, CurrentModelFacts());
  // The toggle is set back to off on a refusal or a failed open, so it does not stay pressed while
  // no editor is shown.
  auto* toggle = static_cast<ToggleButton*>(window_.Button(3003));
  if (refusal) {
    toggle->SetState(false);
    messages_.Show(*refusal, MessageKind::Warning);
    return;
  }
  // Any playing media stops before the panel opens the file; a failed open shows no message from
  // here.
  playback_->StopIfPlaying();
  if (!panel_->Open(files.front())) {
    toggle->SetState(false);
    return;
  }
  window_.ShowEditor(true);
  emit editorShown(true);
  JourneyProbe::Say(QStringLiteral("editor opened"));
}

void EditorWiring::Leave() {
  // Leaving while the editor is hidden does nothing, so 3009, 3003 and the bar's close can repeat
  // without harm.
  if (!window_.EditorShown()) return;
  panel_->Close();
  window_.ShowEditor(false);
  emit editorShown(false);
  // Posting a relist of the current tree item makes the list read its folder afresh when it takes
  // its place back.
  PostMessage(&window_, WindowMessage::kRelistTreeItem);
  JourneyProbe::Say(QStringLiteral("editor closed"));
}

void EditorWiring::OnBarCommand(int id) {
  if (id == SyncEditorBar::kClose) {
    Leave();
    return;
  }
  panel_->RunBarCommand(id);
}

bool EditorWiring::EditingCell() const { return panel_->EditingCell(); }

// Maps the sync key to the panel's key code; raising and lowering the time become the keypad codes
// when the key came from the keypad.
bool EditorWiring::HandleSyncKey(SyncKey key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  SyncKeyCode code = SyncKeyCode::kOther;
  switch (key) {
    case SyncKey::kPlay:
      code = SyncKeyCode::kX;
      break;
    case SyncKey::kPause:
      code = SyncKeyCode::kC;
      break;
    case SyncKey::kStop:
      code = SyncKeyCode::kV;
      break;
    case SyncKey::kSetTime:
      code = SyncKeyCode::kSpace;
      break;
    case SyncKey::kRaiseTime:
      code = keypad ? SyncKeyCode::kPadPlus : SyncKeyCode::kEquals;
      break;
    case SyncKey::kLowerTime:
      code = keypad ? SyncKeyCode::kPadMinus : SyncKeyCode::kMinus;
      break;
    case SyncKey::kJumpBack:
      code = SyncKeyCode::kLeft;
      break;
    case SyncKey::kJumpForward:
      code = SyncKeyCode::kRight;
      break;
  }
  // Alt combinations are the menus'.
  if (modifiers & Qt::AltModifier) return false;
  // Only Shift and Control go on to the panel; other modifiers are not passed.
  return panel_->OnKey(code, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
}

EditorWiring* PlugEditor(MainWindow& window, MediaPanelWidget& media, MediaPlayerControl& control,
                         MessageSink& messages, SettingsStore& settings, ManagerPanelHost& host) {
  auto* wiring = new EditorWiring(window, media, control, messages, settings);
  // The host asks the editor for its current path each time it calls this.
  host.editor_file = [wiring] { return wiring->Panel()->Editor().Path(); };
  return wiring;
}

}  // namespace zef
