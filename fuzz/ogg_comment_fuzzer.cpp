// SPDX-License-Identifier: GPL-3.0-or-later
// The comment header rewriter: read a stream, rewrite it to memory with one
// more comment, and read the result again. Whatever it accepted and wrote
// must read back with the same comments, and a second rewrite must give the
// same bytes. The comment is short (the header keeps its page count, audio
// pages are copied as they are) or, when the input's length is odd, long
// enough to take pages of its own (the audio pages are renumbered).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "media/ogg_comment_editor.h"

namespace {

zef::OggCommentEditor::Reader MemoryReader(std::string_view bytes) {
  return [bytes, pos = size_t{0}](char* buf, size_t size) mutable {
    size_t n = std::min(size, bytes.size() - pos);
    std::memcpy(buf, bytes.data() + pos, n);
    pos += n;
    return n;
  };
}

bool Rewrite(zef::OggCommentEditor& editor, std::string& out) {
  return editor.Write([&out](const void* data, size_t size) {
    out.append(static_cast<const char*>(data), size);
    return true;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zef;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  OggCommentEditor editor;
  if (!editor.Open(MemoryReader(input))) return 0;
  const std::string added = size % 2 == 0 ? "ZEF=fuzz" : "ZEF=" + std::string(70000, 'z');
  editor.Comments().insert(editor.Comments().begin(), added);
  const std::vector<std::string> comments = editor.Comments();
  std::string first;
  if (!Rewrite(editor, first)) return 0;

  OggCommentEditor again;
  if (!again.Open(MemoryReader(first))) __builtin_trap();
  if (again.Comments() != comments || again.Vendor() != editor.Vendor()) __builtin_trap();
  std::string second;
  if (!Rewrite(again, second)) __builtin_trap();
  if (second != first) __builtin_trap();
  return 0;
}
