// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wma_attributes.h"

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>

#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"

namespace zef {

namespace {

// The order matches the kWma* indexes 0 to 9, which WmaAttributeName relies on.
constexpr std::array<const char*, kWmaAttributeCount> kNames = {
    "Title",      "Author",  "Duration",    "Bitrate",  "WM/AlbumTitle",
    "WM/GenreID", "WM/Year", "Description", "Seekable", "WM/Lyrics"};

// The value as narrow text: a string converted to the ANSI code page, a
// number in decimal (some taggers store the year as a DWORD).
std::optional<std::string> AnsiText(const WmaValue& v) {
  switch (v.type) {
    case WmaType::kString:
      return AnsiCodePage().FromUcs2(v.AsText());
    case WmaType::kDword:
    case WmaType::kQword:
    case WmaType::kWord:
      // Numbers become decimal text: a DWORD year 2004 reads as "2004".
      return std::to_string(v.AsNumber());
    case WmaType::kBinary:
    case WmaType::kBool:
    case WmaType::kGuid:
      // Binary, boolean and GUID values have no text, so PutText leaves the field as it was.
      break;
  }
  return std::nullopt;
}

template <size_t N>
void PutText(const WmaValue& v, char (&field)[N]) {
  std::optional<std::string> text = AnsiText(v);
  if (!text) return;
  // N - 1 keeps room for a terminator; the memset clears the whole field so no old text remains
  // after the copied bytes.
  const size_t n = AnsiCodePage().CharBoundary(*text, N - 1);
  std::memset(field, 0, N);
  std::memcpy(field, text->data(), n);
}

template <size_t N>
WmaValue TextOf(const char (&field)[N]) {
  // strnlen stops at N, so a field with no terminator is read only within its bounds.
  return WmaValue::Text(AnsiCodePage().ToUcs2(std::string_view(field, strnlen(field, N))));
}

}  // namespace

const char* WmaAttributeName(int index) {
  return index >= 0 && index < kWmaAttributeCount ? kNames[static_cast<size_t>(index)] : nullptr;
}

bool IsWritableWmaAttribute(int index) {
  return WmaAttributeName(index) != nullptr && index != kWmaDuration && index != kWmaBitrate &&
         index != kWmaSeekable;
}

int32_t PlayTimeFromDuration(uint64_t duration) {
  // 3,000,000,000 units (300 s) give 30000 centiseconds; longer values are clamped to INT32_MAX.
  return static_cast<int32_t>(std::min<uint64_t>(duration / 100000, INT32_MAX));
}

std::optional<int> GenreFromGenreId(std::u16string_view text) {
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  // "(13)" is the usual form; a bare "13" must not lose its first digit.
  size_t i = !text.empty() && !digit(text[0]) ? 1 : 0;
  const size_t first = i;
  int genre = 0;
  for (; i < text.size() && digit(text[i]); ++i) {
    genre = genre * 10 + (text[i] - u'0');
    // Stopping above 255 also keeps a long run of digits from overflowing `genre`.
    if (genre > 255) return std::nullopt;
  }
  // No digit at the start position, as in "()" or an empty text, gives nothing.
  if (i == first) return std::nullopt;
  return genre;
}

int OpenWmaEditor(const std::string& path, WmaEditor& editor) { return editor.Open(path); }

bool WmaEditorUsable(const WmaEditor& editor, int code) {
  // A protected file, or one whose editor reported any non-zero code, is usable only when the
  // current model supports WM DRM.
  return editor.IsOpen() && (code == WmaEditor::kOpenOk || CurrentSupportsWmDrm());
}

bool ReadWmaAttribute(const WmaEditor& editor, MediaInfo& info, int index) {
  const char* name = WmaAttributeName(index);
  if (name == nullptr) return false;
  std::optional<WmaValue> v = editor.Attribute(name);
  if (!v) return false;
  switch (index) {
    case kWmaTitle:
      PutText(*v, info.title);
      break;
    case kWmaAuthor:
      PutText(*v, info.artist);
      break;
    case kWmaDuration:
      info.play_time_cs = PlayTimeFromDuration(v->AsNumber());
      break;
    case kWmaBitrate:
      // The value is cut to 32 bits and then clamped, so 0xFFFFFFFF becomes INT32_MAX instead of a
      // negative rate.
      info.bit_rate =
          static_cast<int32_t>(std::min<uint64_t>(static_cast<uint32_t>(v->AsNumber()), INT32_MAX));
      break;
    case kWmaAlbumTitle:
      PutText(*v, info.album);
      break;
    case kWmaGenreId:
      // A numeric genre attribute is ignored; only the text form is parsed.
      if (v->type == WmaType::kString) {
        if (std::optional<int> genre = GenreFromGenreId(v->AsText())) info.genre = *genre;
      }
      break;
    case kWmaYear:
      PutText(*v, info.year);
      break;
    case kWmaDescription:
      PutText(*v, info.comment);
      break;
    case kWmaSeekable:
      info.seekable = static_cast<int32_t>(static_cast<uint32_t>(v->AsNumber()));
      break;
    case kWmaLyrics:
      break;
  }
  // True whenever the attribute exists, even if its type gave nothing to store.
  return true;
}

bool ReadWmaAttribute(const std::string& path, int index, WmaValue& value) {
  const char* name = WmaAttributeName(index);
  if (name == nullptr) return false;
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  if (!WmaEditorUsable(editor, code)) return false;
  std::optional<WmaValue> v = editor.Attribute(name);
  if (!v) return false;
  value = std::move(*v);
  return true;
}

std::optional<WmaValue> WmaValueFromRecord(const MediaInfo& info, int index) {
  switch (index) {
    case kWmaTitle:
      return TextOf(info.title);
    case kWmaAuthor:
      return TextOf(info.artist);
    case kWmaAlbumTitle:
      return TextOf(info.album);
    case kWmaGenreId: {
      char text[16];
      // Any int fits the 16-byte buffer; genre 13 gives "(13)".
      std::snprintf(text, sizeof text, "(%d)", info.genre);
      return TextOf(text);
    }
    case kWmaYear:
      return TextOf(info.year);
    case kWmaDescription:
      return TextOf(info.comment);
    // Duration, Bitrate, Seekable, WM/Lyrics and indexes outside the table fall here.
    default:
      break;
  }
  return std::nullopt;
}

bool WriteWmaAttribute(WmaEditor& editor, const MediaInfo& info, int index) {
  std::optional<WmaValue> v = WmaValueFromRecord(info, index);
  // Flush runs only after SetAttribute succeeds, so a failed set writes nothing.
  return v && editor.SetAttribute(WmaAttributeName(index), *v) && editor.Flush();
}

bool WriteWmaAttribute(const std::string& path, const MediaInfo& info, int index) {
  std::optional<WmaValue> v = WmaValueFromRecord(info, index);
  // The path overload checks writability and, with its `copy_path` left empty, replaces the file
  // in place.
  return v && WriteWmaAttribute(path, index, *v);
}

bool WriteWmaAttribute(const std::string& path, int index, const WmaValue& value,
                       const std::string& copy_path) {
  if (!IsWritableWmaAttribute(index)) return false;
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  if (!WmaEditorUsable(editor, code)) return false;
  // With `copy_path` empty or equal to `path`, Flush writes over the music file.
  return editor.SetAttribute(WmaAttributeName(index), value) && editor.Flush(copy_path);
}

bool ReadWmaTags(const std::string& path, MediaInfo& info, std::optional<WmaValue>* lyrics) {
  if (lyrics != nullptr) lyrics->reset();
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  // Unlike the writers, reading needs only an open editor: a protected file is still read, then
  // marked below.
  if (!editor.IsOpen()) {
    info.play_time_cs = MediaInfo::kPlayTimeBroken;
    return false;
  }
  // Results are ignored: a missing attribute leaves its field as the caller prepared it.
  for (int index = 0; index < kWmaAttributeCount; ++index) ReadWmaAttribute(editor, info, index);
  if (lyrics != nullptr) *lyrics = editor.Attribute(WmaAttributeName(kWmaLyrics));
  // This overrides the play time the Duration entry stored.
  if (code == WmaEditor::kOpenProtected) info.play_time_cs = MediaInfo::kPlayTimeProtected;
  return true;
}

bool WriteWmaTags(const std::string& path, const MediaInfo& info) {
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  if (!WmaEditorUsable(editor, code)) return false;
  // One flush for all: every flush rewrites the file, and what was set
  // before a failure is still saved, as attribute-by-attribute saving would.
  bool all = true;
  // Counts the entries set, so a failure on the first entry flushes nothing. If title and author
  // are set and album fails, one flush saves both and the result is false.
  int set = 0;
  for (int index : {kWmaTitle, kWmaAuthor, kWmaAlbumTitle, kWmaGenreId, kWmaYear, kWmaDescription}) {
    std::optional<WmaValue> v = WmaValueFromRecord(info, index);
    if (!v || !editor.SetAttribute(WmaAttributeName(index), *v)) {
      all = false;
      break;
    }
    ++set;
  }
  if (set > 0 && !editor.Flush()) return false;
  return all;
}

}  // namespace zef
