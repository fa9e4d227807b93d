// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace zef {

// What the preview needs of the media panel around it: the main window's
// selection and mode, and, for the sync move, the player and the list.
class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // The music file selected in the music list; empty when none.
  virtual std::string SelectedMusicFile() = 0;
  // True while the sync editor replaces the music list.
  virtual bool EditorMode() = 0;
  // Stops playback without a sound and closes the file the player holds;
  // returns its path (empty when it held none).
  virtual std::string CloseHeldFile() = 0;
  // A music file changed: the music list shows it again.
  virtual void RequestListRefresh() = 0;
};

}  // namespace zef
