// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/lrc_importer.h"

namespace zef {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The part of the text the parse reads: from the first "[00" on.
std::string_view Body(std::string_view text) {
  const size_t start = text.find("[00");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// Calls `line` for every line of `body`: up to each line feed, and the rest
// after the last one when it is not empty.
template <typename Fn>
void ForEachLine(std::string_view body, Fn line) {
  while (!body.empty()) {
    const size_t lf = body.find('\n');
    if (lf == std::string_view::npos) {
      line(body);
      return;
    }
    line(body.substr(0, lf + 1));
    body.remove_prefix(lf + 1);
  }
}

}  // namespace

bool LrcImporter::IsValidUtf8(std::string_view bytes) { return CodePage::IsValidUtf8(bytes); }

std::string LrcImporter::Decode(std::string_view bytes, const CodePage& code_page) {
  if (bytes.starts_with(kUtf8Mark)) return code_page.FromUtf8(bytes.substr(kUtf8Mark.size()));
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Plain ASCII is the same in both; ANSI text that happens to be valid
  // UTF-8 is rare enough for double-byte code pages that validity decides.
  if (ascii || !IsValidUtf8(bytes)) return std::string(bytes);
  return code_page.FromUtf8(bytes);
}

size_t LrcImporter::CountLines(std::string_view text) const {
  size_t count = 0;
  ForEachLine(Body(text), [&](std::string_view) { ++count; });
  return count;
}

void LrcImporter::Parse(std::string_view bytes) {
  times_.clear();
  lyrics_.clear();
  const std::string text = Decode(bytes, code_page_);
  ForEachLine(Body(text), [&](std::string_view raw) {
    std::string line;
    line.reserve(raw.size());
    for (char c : raw) {
      if (c != '\r' && c != '\n') line += c;
    }
    if (line.empty()) return;
    const size_t open = line.find('[');
    const size_t close = line.find(']');
    std::string time;
    if (open != std::string::npos) {
      const size_t end = line.find(']', open + 1);
      time = line.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
    }
    std::string lyric;
    if (close != std::string::npos) {
      lyric = line.substr(close + 1);
    } else if (open == std::string::npos) {
      lyric = std::move(line);  // no tag at all: keep the text
    }
    times_.push_back(std::move(time));
    lyrics_.push_back(std::move(lyric));
  });
}

void LrcImporter::TakeTimes(std::vector<std::string>& out) const {
  for (std::string time : times_) {
    if (time.size() >= 6) time[5] = ':';
    out.push_back(std::move(time));
  }
}

void LrcImporter::TakeLyrics(std::vector<std::string>& out) const {
  out.insert(out.end(), lyrics_.begin(), lyrics_.end());
}

}  // namespace zef
