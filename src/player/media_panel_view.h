// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// The panel's two timers.
enum class PanelTimer : int {
  kTick = 10,   // 100 ms: position text, lyrics and position slider
  kBlink = 20,  // 500 ms while paused: toggles the blink, then the same tick
};

// What the media panel shows of a file: its title and artist (ANSI code
// page), or, when both are empty, its file name without the folder and the
// last four characters (as the file system names it).
struct PanelInformation {
  std::string title;
  std::string artist;
  std::string file_label;
};

// The widgets of the media panel, as the panel's rules drive them.
class MediaPanelView {
 public:
  virtual ~MediaPanelView() = default;
  virtual void SetPlayPressed(bool pressed) = 0;
  virtual void SetPausePressed(bool pressed) = 0;
  virtual void StartTimer(PanelTimer timer) = 0;
  virtual void KillTimer(PanelTimer timer) = 0;
  // The position slider's range (0 to `maximum`) and place.
  virtual void SetPositionRange(int maximum) = 0;
  virtual void SetPositionSlider(int value) = 0;
  virtual int VolumeSlider() const = 0;
  // The time text ("mm:ss/mm:ss"); while `blink` is on only its last six
  // characters are shown, so the position blinks during a pause.
  virtual void ShowTime(const std::string& text, bool blink) = 0;
  virtual void ShowInformation(const PanelInformation& information) = 0;
  virtual void ClearInformation() = 0;
  // The state changed: redraw what depends on it.
  virtual void Repaint() = 0;
  // Asks the main window to list its current folder again.
  virtual void RequestListRefresh() = 0;
};

// What the media panel needs of the main window around it. Every call has
// a harmless default, so a window that lacks a part still gets a working
// panel.
class MediaPanelHost {
 public:
  virtual ~MediaPanelHost() = default;
  // The path of the music file selected in the music list; empty when none.
  virtual std::string SelectedMusicFile() { return {}; }
  // The time column of the music list's row of `path` ("mm:ss"), and a new
  // text for it.
  virtual std::string ListedTime(const std::string& /*path*/) { return {}; }
  virtual void SetListedTime(const std::string& /*path*/, const std::string& /*text*/) {}
  // The lyrics search fields (ANSI code page).
  virtual void SetSearchFields(const std::string& /*title*/, const std::string& /*artist*/) {}
  virtual void ClearSearchField() {}
  // Runs the main window's marking command on the selection; returns when
  // it is done.
  virtual void MarkSelectedFile() {}
  // True while the sync editor replaces the music list.
  virtual bool EditorMode() { return false; }
};

}  // namespace zef
