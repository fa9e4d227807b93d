// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/wma_lyrics.h"

#include "media/wma_attributes.h"
#include "media/wma_editor.h"
#include "zef/mp3_lyrics.h"

namespace zef {

namespace {

// The value this program writes is binary; players keep lyrics of their own
// there as text, which is not ours to remove. (A binary value too short to
// be a block is taken for a damaged block of ours.)
bool IsZefBlock(const WmaValue& value) { return value.type == WmaType::kBinary && !value.bytes.empty(); }

}  // namespace

int WriteLyricsWma(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path,
                   WriteReport* report) {
  if (block.size() > kMaxWmaLyricsBlock) return kWriteWmaFailed;
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  if (!WmaEditorUsable(editor, code)) return kWriteWmaFailed;
  std::optional<WmaValue> old = editor.Attribute(WmaAttributeName(kWmaLyrics));
  // One flush swaps the old value for the new one.
  if (!editor.SetAttribute(WmaAttributeName(kWmaLyrics), WmaValue::Binary(block)) ||
      !editor.Flush(copy_path)) {
    return kWriteWmaFailed;
  }
  if (old && old->type == WmaType::kString && !old->AsText().empty() && report != nullptr) {
    report->replaced_lyrics.push_back(WmaAttributeName(kWmaLyrics));
  }
  return kWriteOk;
}

bool ReadLyricsBlockWma(const std::string& path, std::vector<uint8_t>& block) {
  WmaValue value;
  if (!ReadWmaAttribute(path, kWmaLyrics, value)) return false;
  if (value.bytes.empty() || value.bytes.size() > kMaxWmaLyricsBlock) return false;
  block = std::move(value.bytes);
  return true;
}

bool RemoveLyricsWma(const std::string& path) {
  WmaEditor editor;
  const int code = OpenWmaEditor(path, editor);
  if (code != WmaEditor::kOpenOk && code != WmaEditor::kOpenProtected) return false;
  // Without lyrics there is nothing to remove, and no reason to rewrite
  // the file.
  std::optional<WmaValue> old = editor.Attribute(WmaAttributeName(kWmaLyrics));
  if (!old || !IsZefBlock(*old)) return false;  // lyrics of other programs stay
  return editor.SetAttribute(WmaAttributeName(kWmaLyrics), WmaValue::Binary({})) && editor.Flush();
}

}  // namespace zef
