// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/model_catalogue.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/ascii_text.h"
#include "platform/profile_file.h"

namespace zef {

namespace {

// Names are taken in file order from each '[' to the next ']', brackets inside values included;
// pos moves past each ']', so "[a][b]" gives "a" and "b", and a '[' with no ']' after it ends the
// scan.
std::vector<std::string> CollectSectionNames(std::string_view text) {
  std::vector<std::string> names;
  size_t pos = 0;
  while (static_cast<int>(names.size()) < ModelCatalogue::kMaxSections) {
    size_t open = text.find('[', pos);
    if (open == std::string_view::npos) break;
    size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos) break;
    names.emplace_back(text.substr(open + 1, close - open - 1));
    pos = close + 1;
  }
  return names;
}

}  // namespace

int ModelCatalogue::Load(const std::string& path) {
  size_t slash = path.find_last_of('/');
  // The folder, kept with its trailing '/', is joined to each UnicodeInfoFile name below; a path
  // without '/' is refused before the file is opened.
  if (slash == std::string::npos) return -1;
  std::string folder = path.substr(0, slash + 1);

  std::ifstream in(path, std::ios::binary);
  if (!in) return -2;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Returning here leaves models_, tables_ and the selection untouched, so a failed read keeps the
  // previous catalogue.
  if (in.bad()) return -2;
  // The text stops at its first zero byte, as the file's C string would.
  text.resize(std::strlen(text.c_str()));
  // The section names below are collected from this same cut text, so the names and the profile
  // both stop at the same zero byte.
  ProfileFile profile = ProfileFile::FromText(text);

  std::vector<PlayerModel> models;
  for (const std::string& section : CollectSectionNames(text)) {
    // Name defaults to "Nothing" and the versions to -1, so a section missing any of these keys is
    // dropped by the tests below.
    std::string name = profile.GetString(section, "Name", "Nothing", 512);
    std::string table = profile.GetString(section, "UnicodeInfoFile", "", 512);
    int width = profile.GetInt(section, "WidthsDot", 128);
    int lines = profile.GetInt(section, "DisplayLines", 2);
    int two = profile.GetInt(section, "TwoByteDot", 16);
    int one = profile.GetInt(section, "OneByteDot", 8);
    int hi = profile.GetInt(section, "HiVersion", -1);
    int lo = profile.GetInt(section, "LoVersion", -1);
    int vbr = profile.GetInt(section, "VBRSupport", 0);
    int drm = profile.GetInt(section, "WmDrm", 0);

    if (PrefixEqualNoCase(name, "Nothing", 7)) continue;
    // The Name must begin with the section name, case aside: section "MODEL1" accepts Name "model1
    // x" but not "X MODEL1".
    if (!PrefixEqualNoCase(name, section, section.size())) continue;
    if (hi == -1 || lo == -1) continue;

    PlayerModel model;
    model.name = name;
    // A table named NULL, in any case, counts as none and leaves the path empty.
    if (!table.empty() && !EqualNoCase(table, "NULL")) {
      model.width_table_path = folder + table;
    }
    // Values are cast to the field widths without range checks; CurrentModel::From clamps them
    // when a model is selected.
    model.display_width = static_cast<int16_t>(width);
    model.display_lines = static_cast<uint8_t>(lines);
    model.two_byte_dot = static_cast<uint8_t>(two);
    model.one_byte_dot = static_cast<uint8_t>(one);
    model.version_hi = static_cast<uint8_t>(hi);
    model.version_lo = static_cast<uint8_t>(lo);
    model.vbr_support = static_cast<uint8_t>(vbr);
    model.wm_drm = static_cast<uint8_t>(drm);
    models.push_back(std::move(model));
  }

  // Tables are read here, once, so that switching models (and every block
  // rendered for another model) costs no file access.
  std::vector<std::shared_ptr<const WidthTable>> tables;
  for (const PlayerModel& model : models) {
    // tables stays index-aligned with models, holding null where a model has no table or its file
    // could not be read, so Select and WidthTableAt index both with the same number.
    tables.push_back(model.width_table_path.empty() ? nullptr : WidthTable::Load(model.width_table_path));
  }

  models_ = std::move(models);
  tables_ = std::move(tables);
  // When no section was accepted the list is empty and Select changes nothing, so current_ keeps
  // the previous model's values while Count returns 0.
  Select(0);
  return Count();
}

bool ModelCatalogue::Select(int index) {
  if (models_.empty()) return false;
  // Index 0 is reached only through this fallback, so a negative or out-of-range index also lands
  // on the first model.
  if (index < 1 || index >= Count()) index = 0;
  const PlayerModel& model = models_[static_cast<size_t>(index)];
  current_index_ = index;
  current_ = CurrentModel::From(model);
  // The table loaded by Load is shared with current_, so selecting a model reads no file.
  current_.width_table = tables_[static_cast<size_t>(index)];
  return true;
}

std::shared_ptr<const WidthTable> ModelCatalogue::WidthTableAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return tables_[static_cast<size_t>(index)];
}

const PlayerModel* ModelCatalogue::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &models_[static_cast<size_t>(index)];
}

int ModelCatalogue::FindModelForBlock(std::string_view text, std::array<char, 16>* name_out) const {
  for (size_t i = 0; i < models_.size(); ++i) {
    const std::string& name = models_[i].name;
    // Catalogue order settles overlaps: with models "AB" then "ABC", the text "ABCD" matches "AB".
    if (text.size() < name.size() || !PrefixEqualNoCase(name, text, name.size())) continue;
    if (name_out != nullptr) {
      name_out->fill('\0');
      // At most 15 bytes go into the zero-filled 16, so name_out always ends with a zero byte.
      std::memcpy(name_out->data(), name.data(), std::min<size_t>(name.size(), 15));
    }
    return static_cast<int>(i);
  }
  return -1;
}

void ModelCatalogue::Free() {
  models_.clear();
  tables_.clear();
  current_index_ = 0;
  // current_ goes back to its defaults, which drops its reference to the width table.
  current_ = CurrentModel();
}

ModelCatalogue& Catalogue() {
  // A function-local static is built on first use, so every wrapper below works on this one
  // catalogue.
  static ModelCatalogue catalogue;
  return catalogue;
}

int LoadCatalogue(const std::string& path) { return Catalogue().Load(path); }
bool SelectModel(int index) { return Catalogue().Select(index); }
int CurrentModelIndex() { return Catalogue().CurrentIndex(); }
int ModelCount() { return Catalogue().Count(); }
const PlayerModel* ModelAt(int index) { return Catalogue().At(index); }
const CurrentModel& CurrentModelParams() { return Catalogue().Current(); }
bool CurrentSupportsVbr() { return Catalogue().CurrentSupportsVbr(); }
bool CurrentSupportsWmDrm() { return Catalogue().CurrentSupportsWmDrm(); }
int FindModelForBlock(std::string_view text, std::array<char, 16>* name_out) {
  return Catalogue().FindModelForBlock(text, name_out);
}
void FreeCatalogue() { Catalogue().Free(); }

std::string ModelLabel(std::string_view name) {
  // The comparison is exact and case-sensitive: "model1" is shown unchanged.
  if (name == "MODEL1") return "3 LINES";
  if (name == "MODEL2") return "2 LINES";
  if (name == "MODEL3") return "7 LINES";
  return std::string(name);
}

}  // namespace zef
