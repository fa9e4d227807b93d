// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/row_export.h"

#include <cstdio>

#include "editor/editor_time.h"
#include "editor/lyric_breaks.h"
#include "editor/lyrics_layout.h"
#include "lyrics/line_record.h"

namespace zef {

namespace {

// Turns editor rows into synced lyrics text and back again. ExportText writes, for each synced
// row, a TimeTag, then the lyric with its break marks turned into CRLF and laid out by
// LayOutLyric, then CRLF. When the layout is refused, it falls back to WithoutBreaks.
// RowsFromBlock goes the other way: it trims each record with TrimEnd and joins continuation
// records onto the previous row with the break mark.
std::string TimeTag(int32_t time_cs) {
  char tag[32];
  // There are 6000 hundredths to a minute, so 12345 gives [02:03:45].
  std::snprintf(tag, sizeof tag, "[%.2d:%.2d:%.2d]", static_cast<int>(time_cs / 6000),
                static_cast<int>((time_cs / 100) % 60), static_cast<int>(time_cs % 100));
  return tag;
}

std::string WithoutBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string ExportText(const std::vector<EditorRow>& rows, const CurrentModel& model,
                       const CodePage& code_page, size_t* refused) {
  size_t refusals = 0;
  std::string text;
  for (const EditorRow& row : rows) {
    if (!row.synced) continue;
    text += TimeTag(ReadEditorTime(row.time));
    if (!row.lyric.empty()) {
      const std::string with_breaks = BreakMarksTo(row.lyric, "\r\n", code_page);
      std::optional<std::string> laid_out = LayOutLyric(with_breaks, model, code_page);
      if (laid_out) {
        text += *laid_out;
      } else {
        // Each refused lyric counts once, however many breaks it had.
        ++refusals;
        text += WithoutBreaks(with_breaks);
      }
    }
    text += "\r\n";
  }
  if (refused != nullptr) *refused = refusals;
  return text;
}

std::vector<EditorRow> RowsFromBlock(const DecodedBlock& block) {
  std::vector<EditorRow> rows;
  for (const DecodedRecord& record : block.records) {
    std::string text = TrimEnd(record.text);
    // A continuation with no row before it falls through and starts a row of its own.
    if (record.kind != kLineStart && !rows.empty()) {
      rows.back().lyric += kBreakMark;
      rows.back().lyric += text;
      continue;
    }
    rows.push_back({FormatEditorTime(record.time_cs), std::move(text), true});
  }
  return rows;
}

}  // namespace zef
