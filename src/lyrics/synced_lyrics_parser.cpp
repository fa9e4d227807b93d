// SPDX-License-Identifier: GPL-3.0-or-later
#include "lyrics/synced_lyrics_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lyrics/model_catalogue.h"

namespace zef {

namespace {

// Characters TrimLine strips from a line's end; only blanks are stripped from its front, so a
// leading carriage return stays in the text.
bool IsTrailing(char c) { return c == '\r' || c == '\n' || c == ' '; }

// A two-character field read up to its first non-digit.
int ReadField(std::string_view s, size_t at) {
  int value = 0;
  // Reads at most two characters and stops at the end of `s`, so a field past the end reads as 0;
  // "7x" gives 7 and "x7" gives 0.
  for (size_t i = at; i < at + 2 && i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') break;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && IsTrailing(s.back())) s.remove_suffix(1);
  return s;
}

// Gives the first `same` pieces the line's start and spreads the others back
// from `end` in equal steps.
template <typename Pieces>
void SpreadTimes(Pieces& pieces, int32_t t0, int32_t end, size_t same) {
  const int32_t n = static_cast<int32_t>(pieces.size());
  if (n == 0) return;
  // Clamping `end` to `t0` makes the step 0 when the end is earlier, so no piece gets a time
  // before the line's start.
  end = std::max(end, t0);
  // Integer division: with t0 100, end 400, three pieces and `same` 1, the step is 100 and the
  // times are 100, 200, 300, so the last piece starts one step before `end`.
  const int32_t step = (end - t0) / n;
  for (int32_t k = 0; k < n; ++k) {
    pieces[static_cast<size_t>(k)].time = static_cast<size_t>(k) < same ? t0 : end - (n - k) * step;
  }
}

// Removes one trailing blank only; a row ending in two blanks keeps one.
void DropLastBlank(std::u16string& s) {
  if (!s.empty() && s.back() == u' ') s.pop_back();
}

}  // namespace

int32_t ReadTimeTag(std::string_view tag) {
  // Offsets 1, 4 and 7 hold minutes, seconds and hundredths: "[01:02:03]" gives 1*6000 + 2*100 + 3
  // = 6203.
  return ReadField(tag, 1) * 6000 + ReadField(tag, 4) * 100 + ReadField(tag, 7);
}

std::vector<LyricLine> BuildLineTable(std::string_view text, bool* cut) {
  bool was_cut = false;
  // Everything from the first zero byte on is dropped before the size check, so a zero byte
  // shortens the text without setting `cut`.
  text = text.substr(0, text.find('\0'));
  if (text.size() > kMaxTextBytes) {
    text = text.substr(0, kMaxTextBytes);
    was_cut = true;
  }
  std::vector<LyricLine> lines;
  // An empty text gives no line at all; any non-empty text gives at least one, even without a tag.
  if (text.empty()) {
    if (cut) *cut = was_cut;
    return lines;
  }

  auto text_start = [&](size_t at) {
    // Clamping keeps the later substr valid when a tag runs past the end of the text; such a line
    // gets empty text.
    at = std::min(at, text.size());
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
  };

  // The first tag is taken at offset 0 whatever it holds, and its text starts after its ten
  // characters.
  size_t start = text_start(10);
  int32_t time = ReadTimeTag(text.substr(0, 10));
  for (;;) {
    // Once `start` has reached the end, no search is made; otherwise the next "\n[" both ends this
    // line and opens the next one.
    size_t next = start < text.size() ? text.find("\n[", start) : std::string_view::npos;
    size_t stop = next == std::string_view::npos ? text.size() : next;
    lines.push_back({time, std::string(TrimLine(text.substr(start, stop - start)))});
    if (next == std::string_view::npos) break;
    // Checked after the push, so at most kMaxLines lines are kept, and `cut` is set only when
    // another line would follow.
    if (lines.size() == kMaxLines) {
      was_cut = true;
      break;
    }
    // `next + 1` is the next tag's "[", and its text starts ten characters later at `next + 11`.
    time = ReadTimeTag(text.substr(next + 1, 10));
    start = text_start(next + 11);
  }
  if (cut) *cut = was_cut;
  return lines;
}

// Only references are kept, so the model and the code page must outlive the parser.
SyncedLyricsParser::SyncedLyricsParser(const CurrentModel& model, const CodePage& code_page,
                                       int32_t duration_cs)
    : model_(model), code_page_(code_page), duration_cs_(duration_cs) {}

std::string SyncedLyricsParser::CutToChars(const std::string& text, size_t chars, bool* cut) const {
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < chars; ++n) {
    // A lead byte counts with its trail byte as one character of two bytes; a lead byte in the
    // last position counts as a one-byte character.
    i += code_page_.IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  // `cut` is only ever set here, never reset, so a flag already true stays true.
  if (i < text.size()) {
    *cut = true;
    return text.substr(0, i);
  }
  return text;
}

namespace {

std::string TagText(int32_t cs) {
  char tag[16];
  // The inverse of ReadTimeTag: 6203 gives "[01:02:03]"; minutes wrap at 100.
  std::snprintf(tag, sizeof tag, "[%02d:%02d:%02d]", cs / 6000 % 100, cs / 100 % 60, cs % 100);
  return tag;
}

std::string LineText(size_t index, const LyricLine& line) {
  // Line numbers in the note are 1-based.
  return "line " + std::to_string(index + 1) + " (" + TagText(line.time_cs) + ")";
}

}  // namespace

ParsedLyrics SyncedLyricsParser::Parse(std::string_view text, bool utf8) const {
  ParsedLyrics out;
  // The line table's own cut seeds `out.cut`, and its note is written first so that later cuts do
  // not replace it.
  std::vector<LyricLine> lines = BuildLineTable(text, &out.cut);
  if (out.cut && !lines.empty()) {
    // The byte limit is named only when the text was over it and the line limit was not reached;
    // in every other case the line limit is named.
    const bool by_bytes = text.substr(0, text.find('\0')).size() > kMaxTextBytes && lines.size() < kMaxLines;
    out.cut_note = by_bytes ? "the text was cut after " + std::to_string(kMaxTextBytes) + " bytes, in " +
                                  LineText(lines.size() - 1, lines.back())
                            : "only the first " + std::to_string(kMaxLines) + " lines were kept, up to " +
                                  LineText(lines.size() - 1, lines.back());
  }
  // The two flags choose one of four cutting routines, each with its own end time and time rule.
  const bool fixed = model_.IsFixedRow();
  const bool table = model_.width_table != nullptr;

  for (size_t i = 0; i < lines.size(); ++i) {
    LineContext line;
    line.t0 = lines[i].time_cs;
    const bool has_next = i + 1 < lines.size();
    const bool has_prev = i > 0;
    const int32_t next = has_next ? lines[i + 1].time_cs : 0;
    // With no next line, the end mirrors the previous gap: a previous line at 1000 and this one at
    // 1500 give 2000; a single line uses the play time.
    const int32_t mirrored = has_prev ? 2 * line.t0 - lines[i - 1].time_cs : duration_cs_;
    line.end_a = has_next ? next : mirrored;
    line.end_b = has_next ? next : duration_cs_;
    // For the last line, end_a takes the mirrored time, end_b the play time and end_cd the earlier
    // of the two.
    line.end_cd = has_next ? next : std::min(mirrored, duration_cs_);

    const std::string& line_text = lines[i].text;
    // In the fixed-row format an empty line still goes to a cutter, which returns no pieces for
    // it.
    if (!fixed && line_text.empty()) {
      // An empty line keeps its place in the display and adds filler bytes
      // to the block, but no record.
      out.display_text += "\r\n";
      out.record_bytes += static_cast<int32_t>(kVariableRecordHeader);
      continue;
    }

    // Remembered so the note names only the first line whose cutting set the flag.
    const bool cut_before = out.cut;
    std::vector<Piece> pieces;
    if (!fixed) {
      pieces = table ? CutWithTable(line_text, line, utf8, &out.cut)
                     : CutByDots(line_text, line, utf8, &out.cut);
    } else {
      pieces = table ? CutFixedWithTable(line_text, line, utf8, &out.cut)
                     : CutFixedRows(line_text, line, &out.cut);
    }
    if (pieces.size() > kMaxPieces) {
      pieces.resize(kMaxPieces);
      out.cut = true;
    }
    if (out.cut && !cut_before && out.cut_note.empty()) {
      out.cut_note = LineText(i, lines[i]) + " was cut to what the display rows can hold";
    }

    for (size_t k = 0; k < pieces.size(); ++k) {
      // The limit is checked before each record, so the return keeps exactly kMaxRecords records
      // and the display text of the pieces already written.
      if (out.records.size() == kMaxRecords) {
        out.cut = true;
        if (out.cut_note.empty()) {
          out.cut_note = "only " + std::to_string(kMaxRecords) + " display rows fit; the lyrics end in " +
                         LineText(i, lines[i]);
        }
        return out;
      }
      // Only the first piece of a line opens it; the rest continue it.
      const uint8_t kind = k == 0 ? kLineStart : kContinuation;
      const Piece& p = pieces[k];
      LineRecord record;
      if (fixed) {
        record = utf8 ? MakeFixedRecordUtf8(kind, p.time, CodePage::Ucs2ToUtf8(p.text))
                      : MakeFixedRecord(kind, p.time, p.text);
      } else {
        record = utf8 ? MakeVariableRecordUtf8(kind, p.time, CodePage::Ucs2ToUtf8(p.text))
                      : MakeVariableRecord(kind, p.time, p.text);
      }
      // Summed from the encoded records, so it matches the bytes actually produced.
      out.record_bytes += static_cast<int32_t>(record.size());
      out.records.push_back(std::move(record));
      out.display_text += p.display;
      out.display_text += "\r\n";
    }
  }
  return out;
}

// Variable-row format with a width table.
std::vector<SyncedLyricsParser::Piece> SyncedLyricsParser::CutWithTable(const std::string& text,
                                                                        const LineContext& line,
                                                                        bool utf8, bool* cut) const {
  std::u16string units = code_page_.ToUcs2(text);
  // The limit is counted in UCS-2 code units after conversion.
  if (units.size() > kMaxLineChars) {
    units.resize(kMaxLineChars);
    *cut = true;
  }
  // A record's one-byte length divided by bytes per character: two per UCS-2 unit, up to three per
  // UTF-8 character.
  const size_t max_chars = utf8 ? kMaxRecordText / 3 : kMaxRecordText / 2;
  const WidthTable& widths = *model_.width_table;
  const int width = model_.display_width;

  std::u16string whole;
  std::vector<std::u16string> rows;
  std::u16string row;
  int sum = 0;
  auto close_full = [&] {
    DropLastBlank(row);
    rows.push_back(std::move(row));
    row.clear();
    sum = 0;
  };
  for (char16_t c : units) {
    int w = widths.Width(c);
    // A character the display cannot show becomes a blank with the blank's width, in the whole
    // line and in its rows.
    if (w == 0) {
      c = u' ';
      w = widths.Width(u' ');
    }
    whole += c;
    // The non-empty check lets a character wider than the display still get a row of its own
    // instead of looping.
    if (!row.empty() && (sum + w > width || row.size() >= max_chars)) close_full();
    row += c;
    sum += w;
    // With width 100 and characters 40 dots wide, the third character does not fit at 80 and
    // starts a new row, so rows hold two characters each.
    if (sum >= width) close_full();  // equal, or one character wider than the display
  }
  // The last row keeps any trailing blank, since it is not closed through close_full.
  if (!row.empty()) rows.push_back(std::move(row));

  std::vector<Piece> pieces;
  // A line that fits one row keeps its original ANSI text as display text and starts at the line's
  // time.
  if (rows.size() <= 1) {
    pieces.push_back({whole, text, line.t0});
    return pieces;
  }
  for (std::u16string& r : rows) {
    std::string display = code_page_.FromUcs2(r);
    pieces.push_back({std::move(r), std::move(display), 0});
  }
  // Only the first piece keeps the line's start; the others are spread back from end_a.
  SpreadTimes(pieces, line.t0, line.end_a, 1);
  return pieces;
}

// Variable-row format without a width table: dot widths per byte kind.
std::vector<SyncedLyricsParser::Piece> SyncedLyricsParser::CutByDots(const std::string& raw,
                                                                     const LineContext& line,
                                                                     bool utf8, bool* cut) const {
  // Cut in characters, counting a double-byte character once, before rows are measured.
  const std::string text = CutToChars(raw, kMaxLineChars, cut);
  const size_t max_chars = utf8 ? kMaxRecordText / 3 : kMaxRecordText / 2;
  const int width = model_.display_width;

  std::vector<std::string> rows;
  std::string row;
  size_t row_chars = 0;
  int sum = 0;
  auto close = [&] {
    rows.push_back(std::move(row));
    row.clear();
    row_chars = 0;
    sum = 0;
  };
  for (size_t i = 0; i < text.size();) {
    const bool dbcs = code_page_.IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size();
    const size_t len = dbcs ? 2 : 1;
    // Without a table, widths depend only on the byte kind: one value for double-byte characters,
    // one for single bytes.
    const int w = dbcs ? model_.two_byte_dot : model_.one_byte_dot;
    if (!row.empty() && (sum + w > width || row_chars >= max_chars)) close();
    row.append(text, i, len);
    ++row_chars;
    sum += w;
    i += len;
    if (sum >= width) close();
  }
  if (!row.empty()) rows.push_back(std::move(row));

  std::vector<Piece> pieces;
  if (rows.size() <= 1) {
    pieces.push_back({code_page_.ToUcs2(text), text, line.t0});
    return pieces;
  }
  for (std::string& r : rows) pieces.push_back({code_page_.ToUcs2(r), std::move(r), 0});
  // Here the first two pieces keep the line's start and the rest are spread back from end_b.
  SpreadTimes(pieces, line.t0, line.end_b, 2);
  return pieces;
}

// Fixed-row format with a width table: at most 16 characters a row.
std::vector<SyncedLyricsParser::Piece> SyncedLyricsParser::CutFixedWithTable(
    const std::string& text, const LineContext& line, bool utf8, bool* cut) const {
  // An empty line gives no pieces and so no record.
  if (text.empty()) return {};
  std::u16string units = code_page_.ToUcs2(text);
  if (units.size() > kMaxLineChars) {
    units.resize(kMaxLineChars);
    *cut = true;
  }
  const WidthTable& widths = *model_.width_table;
  const int width = model_.display_width;

  std::u16string whole;
  std::vector<std::u16string> rows;
  std::u16string row;
  int sum = 0;
  auto close_full = [&] {
    DropLastBlank(row);
    rows.push_back(std::move(row));
    row.clear();
    sum = 0;
  };
  for (char16_t c : units) {
    int w = widths.Width(c);
    if (w == 0) c = u' ';  // shown as a blank that takes no room
    whole += c;
    // Blanks at the start of a row are skipped in the rows but stay in `whole`.
    if (row.empty() && c == u' ') continue;
    if (!row.empty() && sum + w > width) {
      close_full();
      // A blank that overflowed the row is dropped rather than opening the next one.
      if (c == u' ') continue;
    }
    // A row of 15 characters takes a 16th only when it brings the sum to exactly the display
    // width.
    if (row.size() == kFixedSlots - 1 && sum + w != width) {
      // The 16th character only fits when it fills the row exactly.
      close_full();
      if (c == u' ') continue;
    }
    row += c;
    sum += w;
    if (sum >= width || row.size() == kFixedSlots) close_full();
  }
  if (!row.empty()) rows.push_back(std::move(row));

  std::vector<Piece> pieces;
  if (rows.size() <= 1) {
    // When skipped blanks or replacements leave `whole` longer than the 16 slots, the single row
    // is used instead, or an empty text when only blanks were seen.
    if (whole.size() > kFixedSlots) whole = rows.empty() ? u"" : rows.front();
    pieces.push_back({whole, text, line.t0});
    return pieces;
  }
  for (std::u16string& r : rows) {
    std::string display = code_page_.FromUcs2(r);
    pieces.push_back({std::move(r), std::move(display), 0});
  }
  // UTF-8 pieces all keep the line's start; otherwise as many pieces as the display has lines keep
  // it and the rest are spread back from end_cd.
  if (utf8) {
    for (Piece& p : pieces) p.time = line.t0;
  } else {
    SpreadTimes(pieces, line.t0, line.end_cd, static_cast<size_t>(model_.display_lines));
  }
  return pieces;
}

// Fixed-row format without a width table: rows of a fixed number of bytes.
std::vector<SyncedLyricsParser::Piece> SyncedLyricsParser::CutFixedRows(const std::string& raw,
                                                                        const LineContext& line,
                                                                        bool* cut) const {
  std::vector<Piece> pieces;
  const std::string text = CutToChars(raw, kMaxLineChars, cut);
  // A line of fewer than two bytes gives no pieces, so it makes no record.
  if (text.size() < 2) return pieces;
  // A row holds the display's bytes (always room for one double-byte
  // character) and no more characters than the record's slots.
  const size_t per_row =
      std::max<size_t>(static_cast<size_t>(model_.display_width / model_.one_byte_dot), 2);
  if (text.size() <= per_row && code_page_.CharCount(text) <= kFixedSlots) {
    pieces.push_back({code_page_.ToUcs2(text), text, line.t0});
    return pieces;
  }

  struct Row {
    std::string bytes;
    int32_t time = 0;
  };
  std::vector<Row> rows;
  std::string row;
  size_t row_chars = 0;
  for (size_t i = 0; i < text.size();) {
    // Blanks at the start of each row are skipped.
    if (row.empty() && text[i] == ' ') {
      ++i;
      continue;
    }
    const bool dbcs = code_page_.IsLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size();
    if (dbcs && row.size() + 1 == per_row) {
      // No room for both bytes: a blank ends the row, the character moves on.
      row += ' ';
      rows.push_back({std::move(row)});
      row.clear();
      row_chars = 0;
      // `i` is not advanced, so the double-byte character is read again into the new row.
      continue;
    }
    row.append(text, i, dbcs ? 2 : 1);
    i += dbcs ? 2 : 1;
    // A row closes at `per_row` bytes or at 16 characters, whichever comes first.
    if (row.size() >= per_row || ++row_chars == kFixedSlots) {
      rows.push_back({std::move(row)});
      row.clear();
      row_chars = 0;
    }
  }
  if (!row.empty()) rows.push_back({std::move(row)});

  // A text that still fits one row keeps all of its bytes, leading blanks included.
  if (rows.size() == 1) {
    pieces.push_back({code_page_.ToUcs2(text), text, line.t0});
    return pieces;
  }
  // Times go to the rows before blank rows are dropped, so a dropped row still takes up its time
  // step.
  SpreadTimes(rows, line.t0, line.end_cd, 2);
  for (size_t k = 0; k < rows.size(); ++k) {
    std::string_view bytes = rows[k].bytes;
    while (!bytes.empty() && bytes.front() == ' ') bytes.remove_prefix(1);
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    // A row that is blank after trimming is dropped unless it is the first, and a row holding only
    // "." is always dropped.
    if ((bytes.empty() && k != 0) || bytes == ".") continue;
    pieces.push_back({code_page_.ToUcs2(bytes), std::string(bytes), rows[k].time});
  }
  return pieces;
}

int32_t ParseSyncedLyrics(std::string_view text, char* display, size_t display_capacity, int& record_count,
                          std::vector<LineRecord>& records, bool utf8, int32_t duration_cs) {
  SyncedLyricsParser parser(CurrentModelParams(), AnsiCodePage(), duration_cs);
  ParsedLyrics parsed = parser.Parse(text, utf8);
  // Nothing is written without a buffer; otherwise at most capacity minus one bytes are copied,
  // ending on a character boundary, so the last byte stays zero.
  if (display != nullptr && display_capacity > 0) {
    std::memset(display, 0, display_capacity);
    size_t n = AnsiCodePage().CharBoundary(parsed.display_text, display_capacity - 1);
    std::memcpy(display, parsed.display_text.data(), n);
  }
  // The count is taken before the records are moved out.
  record_count = static_cast<int>(parsed.records.size());
  records = std::move(parsed.records);
  return parsed.record_bytes;
}

}  // namespace zef
