// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/wma_editor.h"

#include <sys/stat.h>
#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/tbytevectorstream.h>

#include <array>
#include <fstream>
#include <new>

#include "media/asf_header.h"
#include "platform/music_file_io.h"

namespace zef {

namespace {

// Names answered through the tag's dedicated text accessors instead of its attribute map.
enum class TextField { kTitle, kAuthor, kCopyright, kDescription, kRating };

constexpr std::array<std::pair<std::string_view, TextField>, 5> kTextFields = {{
    {"Title", TextField::kTitle},
    {"Author", TextField::kAuthor},
    {"Copyright", TextField::kCopyright},
    {"Description", TextField::kDescription},
    {"Rating", TextField::kRating},
}};

std::optional<TextField> TextFieldOf(std::string_view name) {
  for (const auto& [n, field] : kTextFields) {
    if (n == name) return field;
  }
  return std::nullopt;
}

// Values computed from the parsed header; Attribute answers them from AsfHeader and SetAttribute
// refuses them.
bool IsMadeFromHeader(std::string_view name) {
  return name == "Is_Protected" || name == "Duration" || name == "Bitrate" || name == "Seekable";
}

// No single value may come near the largest header Open accepts.
constexpr size_t kMaxValueSize = AsfHeader::kMaxHeaderSize / 4;

// Each UTF-16 unit goes out low byte first: u'A' (0x0041) becomes 0x41, 0x00, matching the UTF16LE
// decoding.
TagLib::String ToTagLib(const std::u16string& text) {
  TagLib::ByteVector bytes;
  for (char16_t c : text) {
    bytes.append(static_cast<char>(c & 0xFF));
    bytes.append(static_cast<char>(c >> 8));
  }
  return TagLib::String(bytes, TagLib::String::UTF16LE);
}

// A WmaValue string carries a two-byte zero terminator after its UTF-16LE bytes, so an empty text
// is two zero bytes.
WmaValue FromTagLib(const TagLib::String& text) {
  const TagLib::ByteVector bytes = text.data(TagLib::String::UTF16LE);
  WmaValue v;
  v.type = WmaType::kString;
  v.bytes.assign(bytes.begin(), bytes.end());
  v.bytes.push_back(0);
  v.bytes.push_back(0);
  return v;
}

WmaValue FromTagLib(const TagLib::ASF::Attribute& a) {
  switch (a.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
      return FromTagLib(a.toString());
    case TagLib::ASF::Attribute::BoolType:
      return WmaValue::Bool(a.toBool() != 0);
    case TagLib::ASF::Attribute::DWordType:
      return WmaValue::Dword(a.toUInt());
    case TagLib::ASF::Attribute::QWordType:
      return WmaValue::Qword(a.toULongLong());
    case TagLib::ASF::Attribute::WordType:
      return WmaValue::Word(a.toUShort());
    case TagLib::ASF::Attribute::GuidType:
    case TagLib::ASF::Attribute::BytesType:
      break;
  }
  // GUID and byte-array attributes keep their raw bytes; only the type tells them apart.
  const TagLib::ByteVector bytes = a.toByteVector();
  WmaValue v;
  v.type = a.type() == TagLib::ASF::Attribute::GuidType ? WmaType::kGuid : WmaType::kBinary;
  v.bytes.assign(bytes.begin(), bytes.end());
  return v;
}

// Numbers are narrowed to the width of their type; a GUID yields nothing, which makes SetAttribute
// fail.
std::optional<TagLib::ASF::Attribute> ToTagLib(const WmaValue& v) {
  switch (v.type) {
    case WmaType::kString:
      return TagLib::ASF::Attribute(ToTagLib(v.AsText()));
    case WmaType::kBinary:
      return TagLib::ASF::Attribute(TagLib::ByteVector(reinterpret_cast<const char*>(v.bytes.data()),
                                                       static_cast<unsigned>(v.bytes.size())));
    case WmaType::kDword:
      return TagLib::ASF::Attribute(static_cast<unsigned int>(v.AsNumber()));
    case WmaType::kQword:
      return TagLib::ASF::Attribute(static_cast<unsigned long long>(v.AsNumber()));
    case WmaType::kWord:
      return TagLib::ASF::Attribute(static_cast<unsigned short>(v.AsNumber()));
    case WmaType::kBool:
      return TagLib::ASF::Attribute(v.AsNumber() != 0);
    case WmaType::kGuid:
      break;  // the tag library cannot make one
  }
  return std::nullopt;
}

}  // namespace

// `stream` holds only the header bytes read by Open; `file` parses and renders from it, so a save
// changes memory, not disk, until Flush writes it out.
struct WmaEditor::State {
  std::unique_ptr<TagLib::ByteVectorStream> stream;
  std::unique_ptr<TagLib::ASF::File> file;
  AsfHeader header;
  uint64_t header_size = 0;  // of the header object in the file on disk

  // Valid only while state_ exists, which Open sets only after the tag was checked non-null.
  TagLib::ASF::Tag& tag() { return *file->tag(); }
};

WmaEditor::WmaEditor() = default;
WmaEditor::~WmaEditor() = default;

// With no attribute the result is kOpenNoProtectionAttribute; a non-zero value in its low 32 bits
// means protected.
WmaEditor::OpenResult WmaEditor::ProtectionCode(const std::optional<WmaValue>& is_protected) {
  if (!is_protected) return kOpenNoProtectionAttribute;
  return static_cast<uint32_t>(is_protected->AsNumber()) != 0 ? kOpenProtected : kOpenOk;
}

WmaEditor::OpenResult WmaEditor::Open(const std::string& path) {
  // A failed Open leaves the editor closed, though path_ already names the new file.
  Close();
  path_ = path;
  try {
    // The file is opened only once it is known to be a regular file: a FIFO
    // would block the reader.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kOpenFailed;
    std::ifstream in(path, std::ios::binary);
    if (!in) return kOpenFailed;
    std::array<uint8_t, AsfHeader::kPrefixSize> prefix{};
    in.read(reinterpret_cast<char*>(prefix.data()), prefix.size());
    if (in.gcount() != static_cast<std::streamsize>(prefix.size())) return kOpenFailed;
    // The header size from the prefix must fit within the file, so a truncated file is refused
    // before the buffer is allocated.
    const std::optional<uint64_t> size = AsfHeader::HeaderSize(prefix);
    if (!size || *size > static_cast<uint64_t>(st.st_size)) return kOpenFailed;

    // Only the header is loaded; the audio after it stays on disk until Flush copies it.
    std::vector<uint8_t> bytes(static_cast<size_t>(*size));
    std::copy(prefix.begin(), prefix.end(), bytes.begin());
    const auto rest = static_cast<std::streamsize>(bytes.size() - prefix.size());
    in.read(reinterpret_cast<char*>(bytes.data() + prefix.size()), rest);
    if (in.gcount() != rest) return kOpenFailed;
    std::optional<AsfHeader> header = AsfHeader::Parse(bytes);
    if (!header) return kOpenFailed;

    auto state = std::make_unique<State>();
    state->stream = std::make_unique<TagLib::ByteVectorStream>(
        TagLib::ByteVector(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size())));
    // With false, TagLib reads no audio properties; durations and bit rates come from AsfHeader
    // instead.
    state->file = std::make_unique<TagLib::ASF::File>(state->stream.get(), false);
    if (!state->file->isValid() || state->file->tag() == nullptr) return kOpenFailed;
    state->header = *header;
    state->header_size = *size;
    // state_ is set only after every check passed, so an early return leaves IsOpen false.
    state_ = std::move(state);
  } catch (const std::bad_alloc&) {
    state_.reset();
    return kOpenOutOfMemory;
  }
  // state_ is set by now, so Attribute always has an Is_Protected value and the result is kOpenOk
  // or kOpenProtected.
  return ProtectionCode(Attribute("Is_Protected"));
}

bool WmaEditor::IsOpen() const { return state_ != nullptr; }

std::optional<WmaValue> WmaEditor::Attribute(std::string_view name) const {
  if (!state_) return std::nullopt;
  const AsfHeader& h = state_->header;
  if (name == "Is_Protected") return WmaValue::Bool(h.encrypted());
  if (name == "Duration") return WmaValue::Qword(h.Duration());
  if (name == "Bitrate") return WmaValue::Dword(h.max_bit_rate());
  if (name == "Seekable") return WmaValue::Bool(h.seekable());

  TagLib::ASF::Tag& tag = state_->tag();
  // Text fields always answer, even when empty, with a string holding just its terminator.
  if (std::optional<TextField> field = TextFieldOf(name)) {
    switch (*field) {
      case TextField::kTitle:
        return FromTagLib(tag.title());
      case TextField::kAuthor:
        return FromTagLib(tag.artist());
      case TextField::kCopyright:
        return FromTagLib(tag.copyright());
      case TextField::kDescription:
        return FromTagLib(tag.comment());
      case TextField::kRating:
        return FromTagLib(tag.rating());
    }
  }
  const TagLib::String key(std::string(name), TagLib::String::UTF8);
  if (!tag.contains(key)) return std::nullopt;
  // Only the file-wide value (stream 0) is returned, the first one found; values bound to a stream
  // are skipped.
  for (const TagLib::ASF::Attribute& a : tag.attribute(key)) {
    if (a.stream() == 0) return FromTagLib(a);
  }
  return std::nullopt;
}

bool WmaEditor::SetAttribute(std::string_view name, const WmaValue& value) {
  // Names derived from the header are refused, as are values over kMaxValueSize bytes.
  if (!state_ || name.empty() || IsMadeFromHeader(name) || value.bytes.size() > kMaxValueSize) return false;
  TagLib::ASF::Tag& tag = state_->tag();
  if (std::optional<TextField> field = TextFieldOf(name)) {
    if (value.type != WmaType::kString) return false;
    const TagLib::String text = ToTagLib(value.AsText());
    switch (*field) {
      case TextField::kTitle:
        tag.setTitle(text);
        break;
      case TextField::kAuthor:
        tag.setArtist(text);
        break;
      case TextField::kCopyright:
        tag.setCopyright(text);
        break;
      case TextField::kDescription:
        tag.setComment(text);
        break;
      case TextField::kRating:
        tag.setRating(text);
        break;
    }
    return true;
  }
  std::optional<TagLib::ASF::Attribute> attribute = ToTagLib(value);
  if (!attribute) return false;
  const TagLib::String key(std::string(name), TagLib::String::UTF8);
  // Values that belong to other streams stay.
  TagLib::ASF::AttributeList values;
  // The new value comes first and replaces every existing stream-0 value: two old file-wide values
  // and one for stream 2 leave the new value plus the stream-2 one.
  values.append(*attribute);
  if (tag.contains(key)) {
    for (const TagLib::ASF::Attribute& a : tag.attribute(key)) {
      if (a.stream() != 0) values.append(a);
    }
  }
  tag.setAttribute(key, values);
  return true;
}

bool WmaEditor::Flush(const std::string& copy_path) {
  if (!state_) return false;
  try {
    // save renders the tag into the in-memory stream, which then holds the new header object.
    if (!state_->file->save()) return false;
    const TagLib::ByteVector& rendered = *state_->stream->data();
    std::vector<uint8_t> header(rendered.begin(), rendered.end());
    if (header.size() > AsfHeader::kMaxHeaderSize) return false;

    // The audio after the header is copied as it is; the File Properties
    // Object must state the new total, which the tag library leaves alone.
    struct stat st;
    // The file must still be at least as long as the header read at Open, since the audio is taken
    // to start right after it.
    if (::stat(path_.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_size) < state_->header_size) {
      return false;
    }
    // A 5,000,000-byte file with a 4,000-byte old header has 4,996,000 audio bytes; a 4,200-byte
    // new header makes the stated size 5,000,200.
    const uint64_t audio = static_cast<uint64_t>(st.st_size) - state_->header_size;
    // Bit 0 of the File Properties flags marks a broadcast file.
    const bool broadcast = (state_->header.flags() & 1) != 0;  // the file size field means nothing then
    if (!broadcast && !AsfHeader::SetFileSize(header, header.size() + audio)) return false;

    const bool to_copy = !copy_path.empty() && copy_path != path_;
    const MusicFileIo::Status status =
        to_copy ? MusicFileIo::WriteCopy(path_, copy_path, header, state_->header_size)
                : MusicFileIo::Replace(path_, header, state_->header_size);
    if (status != MusicFileIo::Status::kOk) return false;
    // After an in-place replace, the file on disk has the new header, so the next Flush must
    // measure the audio from its size; a copy leaves the source and its header size as they were.
    if (!to_copy) state_->header_size = header.size();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Drops the stream, parsed file and header; Attribute and Flush then answer nothing or false.
void WmaEditor::Close() { state_.reset(); }

}  // namespace zef
