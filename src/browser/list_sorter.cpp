// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/list_sorter.h"

#include <algorithm>
#include <numeric>

#include "platform/code_page.h"

namespace zef {

// Four columns; column 2 sorts by number.
ListSortState ListSortState::ForFolderList() {
  ListSortState s;
  s.kinds_ = {SortKind::kText, SortKind::kText, SortKind::kNumber, SortKind::kText};
  s.next_ascending_.assign(4, true);
  return s;
}

ListSortState ListSortState::ForSingleColumn(int columns) {
  ListSortState s;
  // At least one column, even for 0 or a negative count.
  s.kinds_.assign(std::max(columns, 1), SortKind::kText);
  s.next_ascending_.assign(s.kinds_.size(), true);
  return s;
}

SortKind ListSortState::KindOf(int column) const {
  return column >= 0 && column < static_cast<int>(kinds_.size()) ? kinds_[column] : SortKind::kText;
}

// Example: column 2 sorted ascending has next direction descending; a click on it (keep false)
// sorts it descending and sets its next to ascending. A click on column 1 instead makes column 1
// the sort column, ascending, with its next set to descending.
bool ListSortState::Choose(int column, bool keep) {
  if (column < 0 || column >= static_cast<int>(kinds_.size())) return false;
  if (keep && column == column_) {
    // The direction stays; so does the next click's.
    return true;
  }
  if (!keep && column == column_) {
    ascending_ = next_ascending_[column];
  } else {
    column_ = column;
    ascending_ = true;
  }
  next_ascending_[column] = !ascending_;
  return true;
}

namespace {

// Decodes one UTF-8 sequence at `i`; returns its length and the code point,
// or length 0 for a byte that does not start a well-formed sequence.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4. A
  // continuation byte or any other pattern gives 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Indexed by length, this rejects overlong encodings, e.g. a 2-byte form of a code point below
  // 0x80. Code points beyond 0x10FFFF and surrogates are rejected too.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Only ranges whose capitals map to small letters by a fixed offset or an adjacent code point are
// folded; everything else comes back unchanged.
char32_t LowerCodePoint(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xD7, the multiplication sign, sits among the capitals but is not a letter.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // Latin-1
  if (c >= 0x100 && c <= 0x17F) {                // Latin Extended-A
    if (c == 0x178) return 0xFF;
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // In most of this block a capital is even and its small letter follows it, e.g. 0x100 gives
    // 0x101. In the two ranges tested here capitals are odd, e.g. 0x139 gives 0x13A.
    return odd_upper ? (c % 2 == 1 ? c + 1 : c) : (c % 2 == 0 ? c + 1 : c);
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  return c;
}

}  // namespace

// Each folded code point keeps its encoded length, e.g. the bytes C3 84 become C3 A4. A byte that
// is not valid UTF-8 is copied alone, and decoding resumes at the next byte.
std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      out += text[i++];
      continue;
    }
    if (len == 1) {
      out += static_cast<char>(LowerCodePoint(cp));
    } else {
      CodePage::AppendUtf8(out, LowerCodePoint(cp));
    }
    i += len;
  }
  return out;
}

long long LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  constexpr long long kCap = 1LL << 60;  // far beyond any count a column shows
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits past the cap are read but ignored, so long digit runs cannot overflow.
    if (value < kCap / 10) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::vector<size_t> SortRows(std::vector<MusicListRow>& rows, int column, bool ascending, SortKind kind) {
  // An unknown column sorts like column 0.
  if (column < 0 || column >= MusicListRow::kColumns) column = 0;
  // Keys are made once per row, not once per comparison.
  struct Key {
    bool file;
    long long number;
    std::string text;
    std::string name;
    size_t index;
  };
  std::vector<Key> keys(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const MusicListRow& r = rows[i];
    Key& k = keys[i];
    k.file = r.IsMusicFile();
    k.index = i;
    // Only the key the chosen kind and column need is made; for column 0 the name key below is the
    // only key compared.
    if (kind == SortKind::kNumber) {
      k.number = LeadingNumber(r.columns[column]);
    } else if (column != 0) {
      k.text = FoldCase(r.columns[column]);
    }
    k.name = FoldCase(r.Name());
  }
  // A full tie returns false, so stable_sort keeps the rows' original order.
  auto compare = [&](const Key& a, const Key& b) {
    if (a.file != b.file) return !a.file;  // folders first, whatever the direction
    int c = 0;
    if (kind == SortKind::kNumber) {
      c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    } else if (column != 0) {
      c = a.text.compare(b.text);
    }
    if (c == 0) c = a.name.compare(b.name);
    if (c == 0) return false;
    return ascending ? c < 0 : c > 0;
  };
  std::stable_sort(keys.begin(), keys.end(), compare);
  std::vector<MusicListRow> sorted;
  sorted.reserve(rows.size());
  std::vector<size_t> from;
  from.reserve(rows.size());
  // Rows are moved out in key order, and `from` records each one's old index.
  for (const Key& k : keys) {
    sorted.push_back(std::move(rows[k.index]));
    from.push_back(k.index);
  }
  rows = std::move(sorted);
  return from;
}

}  // namespace zef
