// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lrc_export.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/file_identity.h"

namespace zef {

namespace {

int Width(const WidthTable& table, char16_t c) {
  int w = table.Width(c);
  // A character the table gives width 0 is measured as wide as a blank.
  return w == 0 ? table.Width(u' ') : w;
}

// Whether the row of `prev` must have ended on a blank that was dropped:
// the first character of `next` would still have fitted.
bool BlankDropped(const std::string& prev, const std::string& next, const CurrentModel& model,
                  const CodePage& code_page) {
  // Nothing was dropped when either side is empty or a blank is still there at the join.
  if (prev.empty() || next.empty() || prev.back() == ' ' || next.front() == ' ') return false;
  if (model.width_table != nullptr) {
    const std::u16string p = code_page.ToUcs2(prev);
    const std::u16string n = code_page.ToUcs2(next);
    int sum = 0;
    for (char16_t c : p)
      sum += model.IsFixedRow() && model.width_table->Width(c) == 0 ? 0 : Width(*model.width_table, c);
    const int with_next = sum + Width(*model.width_table, n.front());
    // A fixed row of 15 characters also ends by its count, unless a 16th
    // character would have filled it exactly.
    if (model.IsFixedRow() && p.size() >= 15) return p.size() == 15 && with_next == model.display_width;
    // With a display width of 100, a row summing to 96 and a next character of width 4 make 100,
    // which fits, so the blank was dropped and is put back.
    return with_next <= model.display_width;
  }
  if (!model.IsFixedRow()) return false;  // pieces measured by dots keep their blanks
  // Without a width table, a fixed row holds display_width / one_byte_dot single-byte cells, kept
  // between 2 and 16; 96 / 8 gives 12.
  const size_t per_row =
      std::clamp<size_t>(static_cast<size_t>(model.display_width / model.one_byte_dot), 2, 16);
  // A lead byte followed by another byte is a double-byte character and takes two cells.
  const size_t first = code_page.IsLeadByte(static_cast<uint8_t>(next[0])) && next.size() > 1 ? 2 : 1;
  return prev.size() + first <= per_row;
}

}  // namespace

std::vector<LyricLineText> LinesFromBlock(const DecodedBlock& block, const CurrentModel& model,
                                          const CodePage& code_page) {
  std::vector<LyricLineText> lines;
  std::string last_piece;
  for (const DecodedRecord& r : block.records) {
    // A group -1 record continues the previous line; one that comes first in the block starts a
    // line of its own.
    if (r.group == -1 && !lines.empty()) {
      if (BlankDropped(last_piece, r.text, model, code_page)) lines.back().text += ' ';
      lines.back().text += r.text;
    } else {
      lines.push_back({r.time_cs, r.text});
    }
    // last_piece is the previous record's text, not the line built so far, so the fit test
    // measures only the last displayed row.
    last_piece = r.text;
  }
  return lines;
}

std::string FormatLrc(const std::vector<LyricLineText>& lines, const std::string& artist,
                      const std::string& title, const CodePage& code_page) {
  std::string lrc;
  // The artist and title tags and every lyric are converted from the code page to UTF-8, with
  // lines ending in "\r\n".
  if (!artist.empty()) lrc += "[ar:" + code_page.ToUtf8(artist) + "]\r\n";
  if (!title.empty()) lrc += "[ti:" + code_page.ToUtf8(title) + "]\r\n";
  for (const LyricLineText& line : lines) {
    // A negative time prints as [00:00.00]; 6203 prints as [01:02.03], and 100 minutes or more
    // print three minute digits.
    const int32_t t = std::max(line.time_cs, 0);
    char tag[24];
    std::snprintf(tag, sizeof tag, "[%02d:%02d.%02d]", t / 6000, t / 100 % 60, t % 100);
    lrc += tag + code_page.ToUtf8(line.text) + "\r\n";
  }
  return lrc;
}

CurrentModel ModelOfBlock(const DecodedBlock& block, const ModelCatalogue& catalogue) {
  const PlayerModel* entry = catalogue.At(block.model_index);
  // An unknown model index gives a default CurrentModel with no width table.
  if (entry == nullptr) return CurrentModel();
  CurrentModel model = CurrentModel::From(*entry);
  model.width_table = catalogue.WidthTableAt(block.model_index);
  return model;
}

bool WriteLrcFile(const std::string& out_path, std::string_view lrc, const std::string& music_path,
                  std::string* why) {
  // The check comes before opening the file, because std::ios::trunc would empty the music file at
  // once.
  if (SameFile(out_path, music_path)) {
    *why = "is the music file itself; it is not overwritten";
    return false;
  }
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out.write(lrc.data(), static_cast<std::streamsize>(lrc.size()));
  out.close();
  // The stream state after close covers failures to open, write or close; `why` must not be null
  // whenever false is returned.
  if (!out) {
    *why = "cannot be written";
    return false;
  }
  return true;
}

}  // namespace zef
