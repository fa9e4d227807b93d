// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/message_sink.h"

namespace zef {

// The messages of the main window's file commands.
namespace command_message {
inline constexpr const char* kNoMusicFile = "There is no music file. Please select the music file.";
inline constexpr const char* kAlreadyMarked =
    "This file is already marked with lyrics. \n\n After delete the lyrics, mark it.";
inline constexpr const char* kVbrNotSupported = "VBR file is not supported.";
inline constexpr const char* kConfirmDelete = "Do you want to Delete lyrics?";
inline constexpr const char* kNoZefFiles = "No ZEF files";
inline constexpr const char* kOneAtATime = "Please select one at time.";
inline constexpr const char* kDrmNoEdit = "Sorry, You can't edit this file. because of DRM protection.";
inline constexpr const char* kMayBeBroken = "This file may be broken.";
inline constexpr const char* kOtherModel = "Marked not available each other selected user model.";
}  // namespace command_message

// A row of the music list as the commands see it.
struct ListRow {
  std::string name;     // as shown in the list
  std::string marking;  // the "Marking" column: empty for a folder, "NO", or the model's label
  bool selected = false;
};

// What the commands need to know of one music file (its summary).
struct FileFacts {
  bool music_file = true;    // false for a folder or a drive row
  bool vbr = false;          // variable bit rate
  bool drm = false;          // a DRM wrapper (MP3, WMA) or a protected WMA file
  bool wm_drm = false;       // a WMA file with Windows Media DRM
  bool broken = false;       // a WMA file whose header cannot be read
  int marking_state = 5;     // the file summary's marking state (100: marked for a known model)
  std::string marked_model;  // the model the file is marked for, when it is
};

// The current player model, as the commands compare with it.
struct ModelFacts {
  std::string name;
  std::string label;  // what the "Marking" column shows for it
  bool vbr = false;
  bool wm_drm = false;
};

// What a command does: nothing, show a message, or open the batch dialog
// with the entries (row index, name as shown).
struct CommandDecision {
  enum class Action { kNothing, kMessage, kAsk, kOpenBatch };
  Action action = Action::kNothing;
  std::string message;
  MessageKind kind = MessageKind::Information;
  std::vector<std::pair<int, std::string>> batch;
};

// ZEF marking. `single` is the summary of the selected row when exactly one
// is selected. An empty list does nothing; one VBR file or one marked file
// (state 100) gives its message; no selection gives kNoMusicFile; when every
// selected row is marked (a "Marking" column other than empty and "NO"),
// kAlreadyMarked; otherwise the batch takes every row (all of them when all
// are selected, else the selected ones) whose "Marking" column is not empty
// and is not the current model's (its label or its name), in list order.
CommandDecision DecideZefMarking(const std::vector<ListRow>& rows, const std::optional<FileFacts>& single,
                                 const ModelFacts& model);

// Delete lyrics: the selected rows whose "Marking" column is neither empty
// nor "NO" go to the batch after the question kConfirmDelete. None: with
// no selection, or with a folder among the selection, kNoMusicFile;
// otherwise kNoZefFiles.
CommandDecision DecideDeleteLyrics(const std::vector<ListRow>& rows);

// Entering the sync editor needs exactly one selected music file that the
// editor can take. Returns the message that refuses it, or nullopt.
// `selected` is the number of selected rows, `file` the summary of the one.
std::optional<std::string> CheckEnterEditor(int selected, const std::optional<FileFacts>& file,
                                            const ModelFacts& model);

// The PC_LIST context menu's items.
enum ListMenuItem : int {
  kMenuPlay = 32779,
  kMenuSearch = 32804,
  kMenuEdit = 32780,
  kMenuNewFolder = 32852,
  kMenuSelectAll = 32831,
  kMenuRefresh = 32806,
  kMenuDelete = 32799,
  kMenuRename = 32805,
  kMenuDeleteLyrics = 32771,
};

// Where the list's context menu opens.
struct ListMenuContext {
  enum class Place { kDriveOrShellList, kFolder, kDesktop };
  Place place = Place::kFolder;
  int row_count = 0;
  int selected = 0;
  // The one selected row (when exactly one is selected).
  std::optional<FileFacts> single;
  // Desktop only: the selection is a file, and its shell display name
  // equals its type name and is empty.
  bool desktop_selection_is_file = false;
  bool desktop_name_is_empty_type = false;
};

// The items greyed in the PC_LIST menu.
std::vector<int> GreyedListMenuItems(const ListMenuContext& context);

}  // namespace zef
