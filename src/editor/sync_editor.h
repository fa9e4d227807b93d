// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/sync_editor_settings.h"
#include "editor/sync_keys.h"
#include "editor/sync_rows.h"
#include "zef/song_facts.h"

namespace zef {

class EditorPlayback;
class HttpSession;
class MessageSink;
class SettingsStore;
class SyncEditorView;

// The sync editor's messages.
namespace editor_message {
inline constexpr const char* kChooseFile = "Choose a file.";
inline constexpr const char* kAllDataRemoved = "All data is will remove.\r\nDo you want to contine?";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kFail = "Fail";
inline constexpr const char* kVbrRefused = "VBR file is not supported.";
inline constexpr const char* kNoId3v2 = "This file does not have ID3tagV2.";
inline constexpr const char* kCannotOpen = "Failed to open file";
// After the number of lyrics too long for their line breaks.
inline constexpr const char* kBreaksLeftOut =
    " lyric line(s) are too long to keep their line breaks on the player's display: they are marked "
    "without them.";
inline constexpr const char* kAskMarkBeforeClose =
    "Data will loss not marked lyrics on music file.\r\nDo you want to marking Before close";
}  // namespace editor_message

// The sync editor: the rows of one music file, their times set by hand
// while the song plays, and the commands of its button bar, context menus
// and keys. The window that shows it forwards to it and answers its view
// questions; everything runs on the user interface thread.
class SyncEditor {
 public:
  SyncEditor(SyncRows& rows, EditorPlayback& player, SyncEditorView& view, MessageSink& sink,
             SettingsStore& settings);

  // Entering editor mode with `path`: the rows are cleared, then the file
  // is loaded. False when the editor refuses the file (VBR).
  bool Open(const std::string& path);
  // Takes `path` as the editor's file; a marked file's lyrics become the
  // rows (one synced row per lyric line), a file without lyrics leaves the
  // rows as they are. The export of the rows is the snapshot that later
  // changes are measured against. False for a VBR file, which is refused
  // with a message.
  bool Load(const std::string& path);
  // Closing the editor: playback stops; unsaved changes bring the question
  // whether to mark first; new lyrics made and marked for a file that had
  // none are sent to the lyrics service (when sending is on); then the
  // flags are cleared. The rows stay until the next Open.
  void Close();

  // The synced lyrics text of the rows for the current player model (only
  // synced rows, in row order). `refused`, when given, receives the number
  // of lyrics too long to keep their line breaks.
  std::string ExportText(size_t* refused = nullptr) const;
  // A file is open and the export differs from the snapshot.
  bool HasUnsavedChanges() const;

  // The button bar.
  void SetTime();
  void InputLyrics();
  void Import();
  void Advanced();
  // Marks the file with the export; true when marked.
  bool Mark();
  // Offers the lyrics to the lyrics service.
  void Send();

  void IncreaseTime();
  void DecreaseTime();
  // A double click on a row's time: plays from there.
  void PlayFrom(int row);
  // The sync move in editor mode: every time moves `tenths` tenths of a
  // second later (or earlier).
  void ShiftTimes(int tenths, bool later);

  // A key of the key filter; true when it goes no further.
  bool OnKey(SyncKeyCode key, bool shift, bool ctrl);

  const std::string& Path() const { return path_; }
  // The play time and bit rate of the file last loaded (zero before one).
  const SongFacts& Song() const { return song_; }
  bool HadNoLyrics() const { return no_lyrics_; }
  bool Loaded() const { return loaded_; }
  bool Modified() const { return modified_; }
  bool Marked() const { return marked_; }
  const SyncEditorSettings& Settings() const { return settings_values_; }
  void SetSettings(const SyncEditorSettings& values);

  // Whether closing may send new lyrics to the service (on by default).
  void SetSendingEnabled(bool enabled) { sending_enabled_ = enabled; }
  // The session uploads go through (the process-wide transport when none).
  void SetUploadSession(HttpSession* session) { upload_session_ = session; }
  // Told after every time Set Time wrote: the row, the position read (in
  // seconds) and the time written.
  void SetTimeObserver(std::function<void(int, double, int32_t)> observer) {
    on_set_time_ = std::move(observer);
  }

 private:
  HttpSession& UploadSession();

  SyncRows& rows_;
  EditorPlayback& player_;
  SyncEditorView& view_;
  MessageSink& sink_;
  SettingsStore& settings_;
  SyncEditorSettings settings_values_;

  std::string path_;
  SongFacts song_;
  std::string snapshot_;
  bool no_lyrics_ = false;
  bool loaded_ = false;
  bool modified_ = false;
  bool marked_ = false;
  bool sending_enabled_ = true;
  HttpSession* upload_session_ = nullptr;
  std::function<void(int, double, int32_t)> on_set_time_;
};

}  // namespace zef
