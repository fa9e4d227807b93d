// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/playback_wiring.h"

#include "player/qt/media_panel_widget.h"
#include "shell/command_availability.h"
#include "shell/qt/journey_probe.h"
#include "shell/qt/main_window.h"

namespace zef {

// The editor's file is used only while the window shows the editor and editor_file is set;
// otherwise the list's callback answers, or "" when neither callback has been plugged in.
std::string ManagerPanelHost::SelectedMusicFile() {
  if (EditorMode() && editor_file) return editor_file();
  return selected_file ? selected_file() : std::string();
}

void ManagerPanelHost::MarkSelectedFile() {
  // window_ is a QPointer, so once the window has been destroyed it reads null and the request is
  // dropped.
  if (window_) window_->RunCommand(3000);
}

bool ManagerPanelHost::EditorMode() { return window_ && window_->EditorShown(); }

MediaPanelWidget* PlugPlayback(MainWindow& window, MediaPlayerControl& control, MessageSink& messages,
                               MediaPanelHost& host) {
  // The panel is parented to the window, so the window deletes it; host is passed by address and
  // must outlive both.
  auto* panel = new MediaPanelWidget(control, messages, &host, &window);
  window.PlugPanel(PanelSlot::kMediaPanel, panel);
  window.SetCommand(32779, [panel] {
    panel->RequestShow();
    panel->Play();
  });
  window.ProvideFeature(Feature::kMediaPanel);
  // The player's display follows the model chosen.
  QObject::connect(&window, &MainWindow::ModelChanged, panel, &MediaPanelWidget::FollowCurrentModel);
  // The lambda's context is the panel, so this connection ends with the panel; each state change
  // is reported as the state's integer value.
  QObject::connect(panel, &MediaPanelWidget::stateChanged, panel, [panel] {
    JourneyProbe::Say(QStringLiteral("media state %1").arg(static_cast<int>(panel->Panel().State())));
  });
  return panel;
}

}  // namespace zef
