// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace zef {

// The parts of the desktop manager that commands rely on. The main window
// declares each one when its part is plugged in.
enum class Feature : unsigned {
  kMusicList = 1u << 0,       // tree and music list
  kBatchDialogs = 1u << 1,    // batch marking and deletion
  kSearchDialog = 1u << 2,    // the lyrics search dialog
  kMediaPanel = 1u << 3,      // playback
  kSyncEditor = 1u << 4,      // typing and timing lyrics
  kFileOperations = 1u << 5,  // new folder, rename, delete, properties
};

// Which of the main window's commands (button, menu and key command ids)
// can run with the features present. Commands of the window itself (Setup,
// About, Exit, the caption buttons, the model chooser) always can.
class CommandAvailability {
 public:
  void Provide(Feature feature) { present_ |= static_cast<unsigned>(feature); }
  bool Has(Feature feature) const { return (present_ & static_cast<unsigned>(feature)) != 0; }

  bool Enabled(int command) const { return Missing(command) == 0; }
  // The names of the features `command` still needs ("the music list",
  // ...), in a fixed order; empty for an enabled command.
  std::vector<const char*> MissingFeatureNames(int command) const;
  // For a disabled command, a sentence that says why, for its tooltip:
  // "Not available in this version yet: it needs " the names joined by
  // " and ", then "."; empty for an enabled one.
  std::string DisabledReason(int command) const;

 private:
  // The features `command` needs that are not present.
  unsigned Missing(int command) const;
  unsigned present_ = 0;
};

}  // namespace zef
