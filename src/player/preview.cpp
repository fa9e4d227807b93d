// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/preview.h"

#include <algorithm>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "platform/file_extension.h"
#include "platform/message_sink.h"
#include "player/preview_editor.h"
#include "player/preview_host.h"
#include "zef/block_encoder.h"
#include "zef/file_block.h"

namespace zef {

namespace {

// A block shorter than its header and one record holds no lyrics.
constexpr size_t kShortestBlock = 71;
// The largest block the preview reads.
constexpr size_t kBlockCapacity = 65535;

// Truncates toward zero, and zero or negative positions give 0; e.g. 12.345 s gives 1234.
int32_t Centiseconds(double seconds) { return seconds > 0 ? static_cast<int32_t>(seconds * 100) : 0; }

}  // namespace

Preview::Preview(PreviewDisplay& display, MessageSink& sink) : display_(display), sink_(sink) {
  shape_.lines = -1;  // so that the first shape reaches the display
  // shape_.lines is -1 and UpdateShape clamps lines to at least 1, so the shapes never compare
  // equal and the display always receives this first shape.
  UpdateShape(kResetWidth, CurrentModelParams().display_lines);
}

bool Preview::EditorMode() const { return host_ != nullptr && host_->EditorMode(); }

bool Preview::LoadFromFile(const std::string& path) {
  lines_.Clear();
  loaded_ = false;
  jumped_ = false;
  // A path with no dot has no extension to test, so nothing is read and the loaded flag stays
  // false.
  if (path.empty() || path.find('.') == std::string::npos) return false;
  const FileBlock found = ReadFileBlock(path);
  // The file's tag data was read: a block was found, or an MP3 file's tag
  // holds none.
  if (found.state != 0 && !(found.state == kStateNoBlock && HasExtension(path, "mp3"))) return false;
  // Set before the size check, so a file whose tag was read but whose block is too short or too
  // long still counts as loaded. Its table is empty, and Tick then shows empty rows rather than
  // the no-file message.
  loaded_ = true;
  if (found.block.size() < kShortestBlock || found.block.size() > kBlockCapacity) return false;
  return LoadBlock(found.block, found.form);
}

bool Preview::LoadBlock(std::span<const uint8_t> block, BlockForm form) {
  lines_.Clear();
  loaded_ = true;
  // On failure the table stays empty from the Clear above, and loaded_ stays true.
  const std::optional<DecodedBlock> decoded = DecodeBlock(block, form, Catalogue(), AnsiCodePage());
  if (!decoded) return false;
  UseBlock(*decoded);
  return true;
}

void Preview::LoadFromEditor() {
  lines_.Clear();
  loaded_ = false;
  // jumped_ makes the first tick after loading replace whatever the rows held, with the due page
  // or with empty rows.
  jumped_ = true;
  const std::string text = editor_ != nullptr ? editor_->ExportText() : std::string();
  if (text.empty()) return;
  // editor_ is non-null here: a null editor gives empty text, which returned above.
  const SongFacts song = editor_->Song();
  // The block is encoded into a buffer of the largest size the preview reads; size receives the
  // bytes written.
  std::vector<uint8_t> buffer(kBlockCapacity);
  int32_t size = 0;
  // Any failure (encoding, a size of zero or less, or decoding) clears the flag that LoadBlock may
  // have set, and reports the error through the sink.
  if (!EncodeLyricsToBlock(text, song, buffer.data(), buffer.size(), size) || size <= 0 ||
      !LoadBlock(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(size)), BlockForm::kPlain)) {
    loaded_ = false;
    sink_.Show(kEditorFailed, MessageKind::Error);
  }
}

void Preview::UseBlock(const DecodedBlock& block) {
  lines_.Load(block);
  // The screen is the model's: a plain block holds only the low 8 bits of
  // its width.
  const PlayerModel* model = ModelAt(block.model_index);
  // A model index the catalogue does not know falls back to the current model's parameters.
  const CurrentModel params = model != nullptr ? CurrentModel::From(*model) : CurrentModelParams();
  one_byte_dot_ = params.one_byte_dot;
  screen_dots_ = params.display_width;
  UpdateShape(lines_.DisplayWidth(), lines_.DisplayLines());
}

void Preview::DropLyrics() {
  loaded_ = false;
  lines_.Clear();
}

void Preview::Clear() { Reset(); }

void Preview::Reset() {
  lines_.Rewind();
  jumped_ = false;
  // With a block loaded the display keeps the block's lines; otherwise it takes the current
  // model's lines.
  UpdateShape(kResetWidth, lines_.Count() > 0 ? lines_.DisplayLines() : CurrentModelParams().display_lines);
  ShowEmpty();
}

void Preview::FollowCurrentModel() {
  // The width in force is kept, and a loaded block's shape is left alone.
  if (lines_.Count() == 0) UpdateShape(shape_.width_dots, CurrentModelParams().display_lines);
}

void Preview::Start(int32_t /*duration_cs*/) {
  Reset();
  // Reset set the width to 160, so with a block loaded the block's own width is put back right
  // after.
  if (lines_.Count() > 0) UpdateShape(lines_.DisplayWidth(), lines_.DisplayLines());
  ShowEmpty();
}

void Preview::UpdateShape(int display_width, int display_lines) {
  DisplayShape shape;
  shape.width_dots = display_width;
  // E.g. 0 lines give 1 and 25 lines give 20.
  shape.lines = std::clamp(display_lines, 1, PreviewLines::kMaxLines);
  const bool block = lines_.Count() > 0;
  shape.one_byte_dot = block ? one_byte_dot_ : CurrentModelParams().one_byte_dot;
  shape.screen_dots = block ? screen_dots_ : CurrentModelParams().display_width;
  // An unchanged shape sends nothing, so callers may call this on every change of state.
  if (shape == shape_) return;
  shape_ = shape;
  display_.SetShape(shape_);
  // SetShape empties the display's rows, so the kept rows are emptied too. Otherwise Show would
  // skip the next rows that match the old ones.
  rows_ = {};
}

void Preview::Tick(double position_seconds, int32_t /*duration_cs*/, bool /*blink*/) {
  const int32_t p = Centiseconds(position_seconds);
  last_position_cs_ = p;
  // When loaded or in editor mode, the table drives the rows; otherwise the no-file message shows.
  if (loaded_ || EditorMode()) {
    std::vector<int> page = lines_.TakeDuePage(p);
    if (!page.empty()) {
      ShowPage(page);
    } else if (jumped_ || rows_.message_row >= 0) {
      ShowEmpty();
    }
    jumped_ = false;
    return;
  }
  DisplayRows rows;
  // The message goes on row 1, or on row 0 for a one-line display, with empty rows above it. E.g.
  // with 2 lines the texts are {"", message} and message_row is 1.
  rows.message_row = std::min(1, shape_.lines - 1);
  rows.texts.assign(static_cast<size_t>(rows.message_row + 1), std::string());
  rows.texts.back() = kNoZefFile;
  Show(std::move(rows));
}

void Preview::SeekToSeconds(int seconds) {
  lines_.SeekToSeconds(seconds);
  jumped_ = true;
}

void Preview::OnPositionChange(double position_seconds) {
  // With no records there is nothing to move, and jumped_ keeps its value.
  if (lines_.Count() <= 0) return;
  lines_.MoveToPosition(Centiseconds(position_seconds));
  jumped_ = true;
}

void Preview::ShowPage(const std::vector<int>& page) {
  DisplayRows rows;
  for (int index : page) {
    // An index of -1 is an empty row.
    rows.texts.push_back(index >= 0 ? lines_.Records()[static_cast<size_t>(index)].text : std::string());
  }
  Show(std::move(rows));
}

void Preview::ShowEmpty() { Show(DisplayRows{}); }

void Preview::Show(DisplayRows rows) {
  // Trailing empty rows are no rows.
  if (rows.message_row < 0) {
    while (!rows.texts.empty() && rows.texts.back().empty()) rows.texts.pop_back();
  }
  // Rows equal to those already shown are not handed to the display again.
  if (rows == rows_) return;
  rows_ = std::move(rows);
  display_.ShowRows(rows_);
}

}  // namespace zef
