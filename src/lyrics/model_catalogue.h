// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lyrics/player_model.h"

namespace zef {

// The player model catalogue loaded from PlayerInfos.ini, and the current
// model chosen from it.
//
// Loading scans the file's text for bracketed names ("[" ... "]", anywhere,
// values included), reads each named section through the private-profile
// rules and keeps the sections whose Name is not "Nothing", begins with the
// section name (without regard to case) and that have HiVersion and
// LoVersion. At most kMaxSections names are collected; further bracketed
// names are ignored.
class ModelCatalogue {
 public:
  static constexpr int kMaxSections = 64;

  // Reads the catalogue at `path`, replaces the list and selects model 0.
  // Returns the number of models accepted, -1 when `path` has no folder
  // part (no separator), -2 when the file cannot be read (the list is then
  // left as it was).
  int Load(const std::string& path);

  // Makes entry `index` current; an index below 1 or at or past the count
  // selects entry 0. Returns false, changing nothing, when the list is empty.
  bool Select(int index);

  int CurrentIndex() const { return current_index_; }
  int Count() const { return static_cast<int>(models_.size()); }
  // nullptr when `index` is out of range.
  const PlayerModel* At(int index) const;
  const CurrentModel& Current() const { return current_; }
  bool CurrentSupportsVbr() const { return current_.vbr; }
  bool CurrentSupportsWmDrm() const { return current_.wm_drm; }

  // Index of the first model (in catalogue order) whose name is a prefix of
  // `text`, compared without regard to case; -1 when none. `name_out`, when
  // given, is zero-filled and receives at most the first 15 characters of
  // that model's name.
  int FindModelForBlock(std::string_view text, std::array<char, 16>* name_out = nullptr) const;

  // Width table of entry `index`, read once when the catalogue was loaded;
  // nullptr when the entry has none, its file could not be read, or `index`
  // is out of range.
  std::shared_ptr<const WidthTable> WidthTableAt(int index) const;

  // Forgets every model and the current width table.
  void Free();

 private:
  std::vector<PlayerModel> models_;
  std::vector<std::shared_ptr<const WidthTable>> tables_;  // one per model
  int current_index_ = 0;
  CurrentModel current_;
};

// The process-wide catalogue, shared by every part of the program, and the
// operations on it.
ModelCatalogue& Catalogue();
int LoadCatalogue(const std::string& path);
bool SelectModel(int index);
int CurrentModelIndex();
int ModelCount();
const PlayerModel* ModelAt(int index);
const CurrentModel& CurrentModelParams();
bool CurrentSupportsVbr();
bool CurrentSupportsWmDrm();
int FindModelForBlock(std::string_view text, std::array<char, 16>* name_out = nullptr);
void FreeCatalogue();

// The label the music list shows for a file marked for model `name`:
// "MODEL1" -> "3 LINES", "MODEL2" -> "2 LINES", "MODEL3" -> "7 LINES"
// (exact comparison); any other name unchanged.
std::string ModelLabel(std::string_view name);
// What the list shows for a file without a block of the right version.
inline constexpr std::string_view kUnmarkedLabel = "NO";

}  // namespace zef
