// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/name_helpers.h"

#include <array>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/code_page.h"

namespace zef {

namespace {

constexpr size_t kNpos = std::string::npos;
// Every field, blank-free value and escaped value is cut to this many bytes, one less than
// kNameFieldBytes.
constexpr size_t kMaxBytes = kNameFieldBytes - 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The words below are kept as UTF-8 and converted to the current ANSI code
// page when used, so that the rules follow a changed code page; a word the
// code page cannot hold is never found.
std::string Word(std::string_view utf8) {
  std::string word = AnsiCodePage().FromUtf8(utf8);
  // A conversion that needed the default character yields an empty word, which FindWord never
  // matches and the genre check skips.
  return word.find(CodePage::kDefaultChar) == std::string::npos ? word : std::string();
}

const char* const kAlbumWord = "\xEC\xA7\x91";                 // 집
const char* const kCopyPrefix = "\xEC\x82\xAC\xEB\xB3\xB8 -";  // 사본 -
const std::array<const char*, 6> kGenreWords = {
    "\xED\x8C\x9D",                                      // 팝
    "OST",                                               //
    "\xEB\x8C\x84\xEC\x8A\xA4",                          // 댄스
    "\xEB\x82\x98\xEC\x9D\xB4\xED\x8A\xB8",              // 나이트
    "\xEB\xA6\xAC\xEB\xAF\xB9\xEC\x8A\xA4",              // 리믹스
    "\xEB\xA6\xAC\xEB\xA9\x94\xEC\x9D\xB4\xED\x81\xAC",  // 리메이크
};

// Length of the character at `i`: two for a lead byte that has its second
// byte, else one.
size_t CharLen(std::string_view s, size_t i) {
  return AnsiCodePage().IsLeadByte(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// The start of every character.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) starts.push_back(i);
  return starts;
}

// First character at or after `from` that is the single byte `c`.
size_t FindChar(std::string_view s, char c, size_t from = 0) {
  // Scanning by character keeps a trailing byte of a double-byte character from being taken for c.
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    if (i >= from && s[i] == c) return i;
  }
  return kNpos;
}

size_t FindLastChar(std::string_view s, char c) {
  size_t found = kNpos;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    if (s[i] == c) found = i;
  }
  return found;
}

// First character start where `word` begins.
size_t FindWord(std::string_view s, std::string_view word) {
  if (word.empty()) return kNpos;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    if (s.substr(i, word.size()) == word) return i;
  }
  return kNpos;
}

std::string Field(std::string_view text) {
  return std::string(text.substr(0, AnsiCodePage().CharBoundary(text, kMaxBytes)));
}

void ReplaceChar(std::string& s, char from, char to) {
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    if (s[i] == from) s[i] = to;
  }
}

// The position right after "<digit>집", not at the start; kNpos when none.
size_t AfterAlbumWord(std::string_view s) {
  std::string word = Word(kAlbumWord);
  size_t pos = FindWord(s, word);
  // Only the first occurrence of the word counts; when no digit comes right before it, there is no
  // split, even if a later occurrence has one.
  if (pos == kNpos || pos == 0 || !IsDigit(s[pos - 1])) return kNpos;
  return pos + word.size();
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  // The cut to kMaxBytes comes before the blanks go, so the result is shorter than kMaxBytes when
  // the input had blanks.
  for (char c : text.substr(0, kMaxBytes)) {
    if (c != ' ') out += c;
  }
  return out;
}

std::string CutTo30(std::string_view text) {
  // Text under 30 bytes is kept whole; longer text is cut at a character boundary within 30 bytes.
  if (text.size() < 30) return std::string(text);
  return std::string(text.substr(0, AnsiCodePage().CharBoundary(text, 30)));
}

std::string EscapeValue(std::string_view value) {
  if (value.empty()) return "*****";
  std::string out;
  for (size_t i = 0; i < value.size(); i += CharLen(value, i)) {
    // Each & becomes %26, and a piece that would pass kMaxBytes ends the value, so neither a
    // double-byte character nor %26 is ever split.
    std::string_view piece = value[i] == '&' ? std::string_view("%26") : value.substr(i, CharLen(value, i));
    if (out.size() + piece.size() > kMaxBytes) break;
    out += piece;
  }
  return out;
}

std::string CleanArtist(std::string_view artist) {
  if (artist.empty()) return {};
  std::string s = TrimBlanks(Field(artist));
  std::string word = Word(kAlbumWord);
  size_t album = FindWord(s, word);
  // The album word and everything after it go only when a digit comes right before it, e.g.
  // "Artist 2<word>..." keeps "Artist 2".
  if (album != kNpos && album > 0 && IsDigit(s[album - 1])) s.resize(album);

  std::vector<size_t> c = CharStarts(s);
  const size_t n = c.size();
  // A digit, "." or blank is always a character of its own: a trailing byte
  // of a double-byte character is never one of them.
  auto is = [&](size_t from_end, auto pred) { return n >= from_end && pred(s[c[n - from_end]]); };
  auto digit = [](char ch) { return IsDigit(ch); };
  auto dot = [](char ch) { return ch == '.'; };
  // Trailing numbers go: one digit, two digits, three digits when the text is over six bytes, or
  // digit, dot, digit. E.g. "Name 12" becomes "Name " (the blank stays, since trimming came first)
  // and "AB1.2" becomes "AB".
  if (n == 0 || !is(1, digit)) return s;
  size_t cut = 1;
  if (is(2, digit)) {
    cut = s.size() > 6 && is(3, digit) ? 3 : 2;
  } else if (is(2, dot) && is(3, digit)) {
    cut = 3;
  }
  s.resize(c[n - cut]);
  return s;
}

std::string CleanTitle(std::string_view title) {
  if (title.empty()) return {};
  std::string s = Field(title);
  size_t open = FindChar(s, '[');
  // The closing bracket is looked for only after the opening one; with no opening bracket it is
  // looked for from the start.
  size_t close = FindChar(s, ']', open == kNpos ? 0 : open + 1);
  if (open != kNpos && close != kNpos) {
    // A bracketed part that is the whole title is kept; otherwise it goes only when it holds just
    // digits, blanks, -, . or _, e.g. "[01] Song" becomes "Song" after trimming.
    if (close - open + 1 < s.size()) {
      bool plain = true;
      for (size_t i = open + 1; i < close; ++i) {
        char ch = s[i];
        if (!IsDigit(ch) && ch != ' ' && ch != '-' && ch != '.' && ch != '_') plain = false;
      }
      if (plain) s.erase(open, close - open + 1);
    }
  } else if (open != kNpos) {
    s.erase(open, 1);
  } else if (close != kNpos) {
    s.erase(close, 1);
  }
  s = TrimBlanks(s);
  // A leading number of one or two digits goes, with a dot right after it: "01. Song" drops "01."
  // and keeps " Song", which is not trimmed again.
  if (!s.empty() && IsDigit(s[0])) {
    size_t drop;
    if (s.size() >= 2 && IsDigit(s[1])) {
      drop = s.size() >= 3 && s[2] == '.' ? 3 : 2;
    } else {
      drop = s.size() >= 2 && s[1] == '.' ? 2 : 1;
    }
    s.erase(0, drop);
  }
  return s;
}

std::string StripBrackets(std::string_view name) {
  const std::string s = Field(name);
  // Removal is marked per byte and the kept bytes are joined at the end, so positions found
  // earlier stay valid.
  std::vector<bool> removed(s.size(), false);
  std::vector<size_t> starts = CharStarts(s);

  auto find = [&](char c, size_t from) -> size_t {
    for (size_t i : starts) {
      if (i >= from && !removed[i] && s[i] == c) return i;
    }
    return kNpos;
  };
  // For each doubled bracket, only the first character of its first occurrence is dropped, so
  // "[[x]]" is handled as "[x]".
  for (std::string_view pair : {"[[", "]]", "((", "))"}) {
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      size_t i = starts[k];
      size_t j = starts[k + 1];
      if (!removed[i] && !removed[j] && s[i] == pair[0] && s[j] == pair[1]) {
        removed[i] = true;
        break;
      }
    }
  }
  auto remove_range = [&](size_t from, size_t to) {
    for (size_t i = from; i <= to; ++i) removed[i] = true;
  };
  auto content = [&](size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
      if (!removed[i]) out += s[i];
    }
    return out;
  };

  // Square brackets: only genre words and plain numbers go.
  size_t open = find('[', 0);
  size_t close = open == kNpos ? kNpos : find(']', open + 1);
  // Only the first [ and the first ] after it are looked at; an empty pair counts as numbers and
  // goes.
  if (open != kNpos && close != kNpos) {
    if (close - open + 1 < s.size()) {
      std::string inner = content(open + 1, close);
      bool numbers = true;
      for (char ch : inner) {
        if (!IsDigit(ch) && ch != ' ') numbers = false;
      }
      bool genre = false;
      for (const char* utf8 : kGenreWords) {
        std::string word = Word(utf8);
        // A genre word matches as a prefix of the bracket text without regard to case; a word the
        // code page cannot hold is skipped.
        if (!word.empty() && inner.size() >= word.size() && PrefixEqualNoCase(inner, word, word.size())) {
          genre = true;
        }
      }
      if (genre || numbers) remove_range(open, close);
    }
  } else if (open != kNpos) {
    removed[open] = true;
  } else if (size_t lone = find(']', 0); lone != kNpos) {
    removed[lone] = true;
  }

  // Round brackets always go.
  open = find('(', 0);
  close = open == kNpos ? kNpos : find(')', open + 1);
  if (open != kNpos && close != kNpos) {
    // Round brackets and their contents go unless they span the whole name.
    if (close - open + 1 < s.size()) remove_range(open, close);
  } else if (open != kNpos) {
    removed[open] = true;
  } else if (size_t lone = find(')', 0); lone != kNpos) {
    removed[lone] = true;
  }
  return content(0, s.size());
}

std::string CleanFileName(std::string_view path) {
  size_t sep = kNpos;
  for (size_t i = 0; i < path.size(); i += CharLen(path, i)) {
    if (path[i] == '/' || path[i] == '\\') sep = i;
  }
  if (sep == kNpos) return {};
  std::string name = Field(path.substr(sep + 1));
  // A name without a dot gives nothing.
  if (FindChar(name, '.') == kNpos) return {};
  std::string prefix = Word(kCopyPrefix);
  if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());

  name = StripBrackets(name);
  if (size_t dot = FindLastChar(name, '.'); dot != kNpos) name.resize(dot);

  const CodePage& cp = AnsiCodePage();
  for (size_t i = 0; i < name.size();) {
    uint8_t b = static_cast<uint8_t>(name[i]);
    if (cp.IsLeadByte(b)) {
      // A lead byte without its second byte ends the walk.
      if (i + 1 >= name.size()) break;
      // Double-byte characters with a lead byte from 0xA1 to 0xA6 become two blanks; other
      // double-byte characters are stepped over whole.
      if (b >= 0xA1 && b <= 0xA6) name[i] = name[i + 1] = ' ';
      i += 2;
      continue;
    }
    char c = name[i];
    // Bytes 0x01 to 0x25 (the blank among them) and + ; = @ ^ become blanks; ~ becomes _.
    if ((b >= 0x01 && b <= 0x25) || c == '+' || c == ';' || c == '=' || c == '@' || c == '^') {
      name[i] = ' ';
    } else if (c == '~') {
      name[i] = '_';
    }
    ++i;
  }
  name = TrimBlanks(name);

  if (!name.empty() && IsDigit(name[0])) {
    size_t j = 0;
    while (j < name.size() && IsDigit(name[j])) ++j;
    // A leading number goes only when more than one character follows it, together with one
    // separator: "01 - Song" drops "01 -", "01-Song" drops "01-", while "12a" and "2024" stay as
    // they are.
    if (cp.CharCount(std::string_view(name).substr(j)) > 1) {
      char c = name[j];
      size_t drop = j;
      if (c == '-' || c == '.' || c == '_') {
        drop = j + 1;
      } else if (c == ' ') {
        drop = (name[j + 1] == '-' || name[j + 1] == '_') ? j + 2 : j + 1;
      }
      name.erase(0, drop);
      size_t b = 0;
      while (b < name.size() && name[b] == ' ') ++b;
      name.erase(0, b);
    }
  }
  return name;
}

FileNameValues NamesFromFileName(std::string_view path) {
  FileNameValues out;
  std::string s = CleanFileName(path);
  if (s.empty()) return out;

  // A name that starts with [Artist] takes the bracket text as the artist and the rest as the
  // title; - and _ become blanks first, then every blank goes.
  if (s[0] == '[') {
    if (size_t close = FindChar(s, ']'); close != kNpos) {
      ReplaceChar(s, '_', ' ');
      ReplaceChar(s, '-', ' ');
      out.artist = CleanArtist(RemoveBlanks(std::string_view(s).substr(1, close - 1)));
      out.title = CleanTitle(RemoveBlanks(std::string_view(s).substr(close + 1)));
      return out;
    }
  }

  // Each pattern is replaced at its first occurrence only, in this order.
  static constexpr std::pair<std::string_view, std::string_view> kSeparators[] = {
      {"_-_", " - "}, {"--", "- "}, {"__", "_ "}, {"---", "- -"}, {"___", "_  "}};
  for (const auto& [from, to] : kSeparators) {
    if (size_t pos = FindWord(s, from); pos != kNpos) s.replace(pos, from.size(), to);
  }

  int dashes = 0;
  int unders = 0;
  int blanks = 0;
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) {
    dashes += s[i] == '-';
    unders += s[i] == '_';
    blanks += s[i] == ' ';
  }

  // The split is at a single dash; otherwise at the only underscore, or after "<digit><album
  // word>", or at the first underscore. Two or more dashes give nothing. E.g. "Artist - Title"
  // splits at the dash into "Artist" and "Title".
  size_t split = kNpos;
  if (dashes == 1) {
    ReplaceChar(s, '_', ' ');
    split = FindChar(s, '-');
    s[split] = ' ';
  } else if (unders > 0) {
    if (dashes >= 2) return out;
    if (unders == 1) {
      split = FindChar(s, '_');
    } else {
      split = AfterAlbumWord(s);
      if (split == kNpos) split = FindChar(s, '_');
    }
    ReplaceChar(s, '_', ' ');
  } else if (dashes >= 2) {
    return out;
  } else {
    split = AfterAlbumWord(s);
    if (split == kNpos) {
      // Without a dash, an underscore or the album word, a blank splits only after three leading
      // double-byte characters, optionally followed by one or two digits: the first blank must be
      // at byte 6, 7 or 8.
      if (blanks == 0) return out;
      const CodePage& cp = AnsiCodePage();
      size_t blank = FindChar(s, ' ');
      auto lead = [&](size_t i) { return i + 1 < s.size() && cp.IsLeadByte(static_cast<uint8_t>(s[i])); };
      bool three = lead(0) && lead(2) && lead(4);
      bool fits = three && (blank == 6 || (blank == 7 && IsDigit(s[6])) ||
                            (blank == 8 && IsDigit(s[6]) && IsDigit(s[7])));
      if (!fits) return out;
      split = blank;
    }
  }
  // The character at split stays with the title part, where RemoveBlanks drops it when it is a
  // blank.
  out.artist = CleanArtist(RemoveBlanks(std::string_view(s).substr(0, split)));
  out.title = CleanTitle(RemoveBlanks(std::string_view(s).substr(split)));
  return out;
}

}  // namespace zef
