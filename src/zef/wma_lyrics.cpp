// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/wma_lyrics.h"

#include "media/wma_attributes.h"
#include "media/wma_editor.h"
#include "zef/mp3_lyrics.h"

namespace zef {

int WriteLyricsWma(const std::string& path, std::span<const uint8_t> block, const std::string& copy_path) {
  if (block.size() > kMaxWmaLyricsBlock) return kWriteWmaFailed;
  return WriteWmaAttribute(path, kWmaLyrics, WmaValue::Binary(block), copy_path) ? kWriteOk : kWriteWmaFailed;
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
  if (!old || old->bytes.empty()) return false;
  return editor.SetAttribute(WmaAttributeName(kWmaLyrics), WmaValue::Binary({})) && editor.Flush();
}

}  // namespace zef
