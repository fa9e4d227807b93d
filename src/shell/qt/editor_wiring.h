// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/qt/editor_key_handler.h"

namespace zef {

class EditorPlayback;
class MainWindow;
class ManagerPanelHost;
class MediaPanelWidget;
class MediaPlayerControl;
class MessageSink;
class SettingsStore;
class SyncEditorBar;
class SyncEditorPanel;
class SyncEditorPreview;

// The sync editor in the main window: its panel in the list's place and its
// button bar over the address band; entering (button 3008, the list menu's
// "&Edit" 32780, and button 3003 while the editor is not shown) with the
// checks of the one selected file, leaving (button 3009, the bar's close
// 2005, and 3003 while shown); the key filter's keys; the media panel's
// playback and its file while the editor is shown, and the editor's rows
// for the media panel's preview in editor mode.
class EditorWiring : public QObject, public EditorKeyHandler {
  Q_OBJECT

 public:
  EditorWiring(MainWindow& window, MediaPanelWidget& media, MediaPlayerControl& control,
               MessageSink& messages, SettingsStore& settings);
  ~EditorWiring() override;

  // The files selected in the music list (file system names); set when the
  // list is plugged in.
  std::function<std::vector<std::string>()> selected_files;

  void Enter();
  void Leave();

  SyncEditorPanel* Panel() const { return panel_; }
  SyncEditorBar* Bar() const { return bar_; }

  // EditorKeyHandler
  bool EditingCell() const override;
  bool HandleSyncKey(SyncKey key, Qt::KeyboardModifiers modifiers) override;

 signals:
  // Editor mode began or ended.
  void editorShown(bool shown);

 private:
  void OnBarCommand(int id);

  MainWindow& window_;
  MessageSink& messages_;
  std::unique_ptr<EditorPlayback> playback_;
  SyncEditorPanel* panel_;
  SyncEditorBar* bar_;
  QPointer<MediaPanelWidget> media_;
  std::unique_ptr<SyncEditorPreview> preview_rows_;
};

// Makes the editor's wiring (a child of the window) and plugs it in; the
// host then plays the editor's file while the editor is shown.
// `control`, `messages` and `settings` must outlive the window.
EditorWiring* PlugEditor(MainWindow& window, MediaPanelWidget& media, MediaPlayerControl& control,
                         MessageSink& messages, SettingsStore& settings, ManagerPanelHost& host);

}  // namespace zef
