// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lyrics/width_table.h"

namespace zef {

// One entry of the player model catalogue, as read from its section of
// PlayerInfos.ini (integers truncated to each field's width). Never changed
// after loading.
struct PlayerModel {
  std::string name;               // Name; also written into every block made for the model
  std::string width_table_path;   // catalogue folder + UnicodeInfoFile; empty when none
  int16_t display_width = 128;    // WidthsDot
  uint8_t display_lines = 2;      // DisplayLines
  uint8_t two_byte_dot = 16;      // TwoByteDot
  uint8_t one_byte_dot = 8;       // OneByteDot
  uint8_t version_hi = 0;         // HiVersion
  uint8_t version_lo = 0;         // LoVersion
  uint8_t vbr_support = 0;        // VBRSupport
  uint8_t wm_drm = 0;             // WmDrm
};

// The parameters of the selected model that the parser, the encoders, the
// preview and the marking engine read: the model's values clamped to safe
// ranges, and its width table when it has one that could be read.
struct CurrentModel {
  std::string name;
  int display_width = 128;  // 64..480, else 128
  int display_lines = 2;    // 1..20, else 2
  int two_byte_dot = 16;    // 6..50, else 16
  int one_byte_dot = 8;     // 3..40, else 8
  uint8_t version_hi = 0;
  uint8_t version_lo = 0;
  bool vbr = false;         // VBRSupport == 1
  bool wm_drm = false;      // WmDrm == 1
  std::shared_ptr<const WidthTable> width_table;

  // The clamped parameters of `model`, without its width table.
  static CurrentModel From(const PlayerModel& model);

  // Block version 0.9 selects the fixed-row record format; every other
  // version the variable-row format.
  bool IsFixedRow() const { return IsFixedRowVersion(version_hi, version_lo); }
  static bool IsFixedRowVersion(uint8_t hi, uint8_t lo) { return hi == 0 && lo == 9; }
};

}  // namespace zef
