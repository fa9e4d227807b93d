// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "player/media_panel_view.h"

namespace zef {

class MainWindow;
class MediaPanelWidget;
class MediaPlayerControl;
class MessageSink;

// The main window's side of the media panel: the file to play is the one
// selected in the music list (or, while the sync editor is shown, the
// editor's file), the panel's marking offer runs the window's ZEF marking,
// and editor mode is the window's. Made before the window and attached to
// it, so that it outlives the panel.
class ManagerPanelHost : public MediaPanelHost {
 public:
  void Attach(MainWindow* window) { window_ = window; }

  // The music list's selected file ("" for none); set when the list is
  // plugged in.
  std::function<std::string()> selected_file;
  // The sync editor's file; set when the editor is plugged in.
  std::function<std::string()> editor_file;

  std::string SelectedMusicFile() override;
  void MarkSelectedFile() override;
  bool EditorMode() override;

 private:
  QPointer<MainWindow> window_;
};

// Puts the media panel into the main window: the panel (hidden until the
// Preview button or a "&Play" shows it), the list menu's "&Play" (32779:
// show the panel and play the selected file), and the media panel feature
// for the Preview button (3004) and menu (32778). `control`, `messages` and
// `host` must outlive the window. Returns the panel (the window's child).
MediaPanelWidget* PlugPlayback(MainWindow& window, MediaPlayerControl& control, MessageSink& messages,
                               MediaPanelHost& host);

}  // namespace zef
