// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lyrics_layout.h"

#include <algorithm>
#include <cstdint>

#include "lyrics/line_record.h"

namespace zef {

namespace {

constexpr size_t kFixedRowChars = kFixedSlots - 1;
constexpr size_t kVariableRowChars = 200;

int RowWidth(const CurrentModel& model) {
  const int width = model.display_width;
  return width < 64 || width > 480 ? 128 : width;
}

bool IsBreak(std::u16string_view s, size_t at) {
  return at + 1 < s.size() && s[at] == u'\r' && s[at + 1] == u'\n';
}

std::optional<std::string> WithTable(std::string_view text, const CurrentModel& model,
                                     const CodePage& code_page) {
  const WidthTable& table = *model.width_table;
  const bool fixed = model.IsFixedRow();
  const int row_width = RowWidth(model);
  const size_t most = fixed ? kFixedSlots : kVariableRowChars;
  const int blank = table.Width(u' ');
  const std::u16string in = code_page.ToUcs2(text);

  std::u16string out;
  int sum = 0;
  size_t count = 0;
  bool just_full = false;
  auto new_row = [&] {
    sum = 0;
    count = 0;
  };
  // Whether the parser keeps a character of width `w` in the current row.
  auto fits = [&](int w) {
    if (count > 0 && sum + w > row_width) return false;
    // The fixed-row parser takes a 16th character only when it fills the row exactly.
    if (fixed && count == kFixedRowChars && sum + w != row_width) return false;
    return true;
  };
  auto full = [&] { return sum >= row_width || count >= most; };

  for (size_t i = 0; i < in.size();) {
    if (out.size() > kMaxLayoutChars) return std::nullopt;
    if (IsBreak(in, i)) {
      i += 2;
      // Right after a row that its characters filled, the parser starts a
      // new row anyway. A break after a break keeps its empty row.
      if (just_full) {
        just_full = false;
        continue;
      }
      // The fixed-row parser skips blanks at the start of a row, so there is
      // nothing to fill there. Elsewhere, filling stops before a blank that
      // the parser would carry into the next row, shifting that row's text.
      if (!fixed || count > 0) {
        while (!full() && fits(blank) && out.size() <= kMaxLayoutChars) {
          out += u' ';
          sum += blank;
          ++count;
        }
      }
      new_row();
      continue;
    }
    just_full = false;
    char16_t c = in[i++];
    int w = table.Width(c);
    if (w == 0) {
      c = u' ';
      w = fixed ? 0 : blank;
    }
    const bool skipped_blank = fixed && c == u' ';  // the fixed-row parser skips it at a row start
    if (!fits(w)) new_row();
    if (count == 0 && skipped_blank) {
      out += c;
      continue;
    }
    out += c;
    sum += w;
    ++count;
    if (full()) {
      new_row();
      just_full = true;
    }
  }
  if (out.size() > kMaxLayoutChars) return std::nullopt;
  std::string ansi = code_page.FromUcs2(out);
  if (ansi.size() > kMaxLayoutBytes) return std::nullopt;
  return ansi;
}

std::optional<std::string> WithoutTable(std::string_view text, const CurrentModel& model,
                                        const CodePage& code_page) {
  size_t per_row = static_cast<size_t>(std::max(1, RowWidth(model) / std::max(1, model.one_byte_dot)));
  // The fixed-row parser also ends a row at the record's slots.
  const bool fixed = model.IsFixedRow();
  if (fixed) per_row = std::max<size_t>(per_row, 2);
  const size_t most_chars = fixed ? kFixedSlots : SIZE_MAX;
  const bool has_break = text.find("\r\n") != std::string_view::npos;
  if (!has_break && text.size() <= per_row && code_page.CharCount(text) <= most_chars) return std::string(text);

  std::string out;
  size_t row = 0;        // bytes in the current row
  size_t row_chars = 0;  // characters in the current row
  bool first_row = true;
  for (size_t i = 0; i < text.size();) {
    if (out.size() > kMaxLayoutBytes) return std::nullopt;
    if (row == 0 && !first_row && (text[i] == '\r' || text[i] == '\n' || text[i] == ' ')) {
      ++i;
      continue;
    }
    if (text.substr(i, 2) == "\r\n") {
      out.append(per_row - row, ' ');
      row = 0;
      row_chars = 0;
      first_row = false;
      i += 2;
      continue;
    }
    const bool dbcs = code_page.IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size();
    const size_t len = dbcs ? 2 : 1;
    if (row > 0 && row + len > per_row) {
      // Splitting the character would put its halves in two rows.
      row = 0;
      row_chars = 0;
      first_row = false;
      continue;
    }
    out.append(text, i, len);
    row += len;
    i += len;
    if (row >= per_row || ++row_chars == most_chars) {
      row = 0;
      row_chars = 0;
      first_row = false;
    }
  }
  if (out.size() > kMaxLayoutBytes) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> LayOutLyric(std::string_view text, const CurrentModel& model,
                                       const CodePage& code_page) {
  if (model.width_table) return WithTable(text, model, code_page);
  return WithoutTable(text, model, code_page);
}

}  // namespace zef
