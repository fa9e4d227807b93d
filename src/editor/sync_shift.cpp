// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_shift.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "editor/editor_time.h"
#include "editor/row_export.h"
#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// The largest time a tag can hold: 99:59:99.
constexpr int32_t kLastTime = 599999;

constexpr char kFailed[] = "Failed to sync move";

}  // namespace

bool ShiftLyricsSync(const std::string& path, int32_t delta_cs, MessageSink& sink) {
  int state = 0;
  const std::optional<DecodedBlock> block = ReadDecodedBlock(path, &state);
  if (block && block->model_name != CurrentModelParams().name.substr(0, 15)) {
    sink.Show("Wrong Line Type", MessageKind::Error);
    return false;
  }
  FileInfo info;
  ReadFileInfo(path, info, sink);
  if (!block || (state != kStateMarked && state != kStateOtherVersion) ||
      info.bit_rate == FileInfo::kBitRateVbr) {
    sink.Show("Cannot find the Lyrics.\r\nPlease try the Lyrics Marking", MessageKind::Error);
    return false;
  }
  if (std::abs(delta_cs) > kMaxSyncShiftCs || block->records.empty()) {
    sink.Show(kFailed, MessageKind::Error);
    return false;
  }
  // The lines come back as the editor would show them, each line's pieces
  // joined by break marks, so that the new block cuts them where the old one
  // did.
  std::vector<EditorRow> rows;
  for (EditorRow& row : RowsFromBlock(*block)) {
    int32_t t = ReadEditorTime(row.time) + delta_cs;
    if (t < 0 || t > kLastTime) continue;
    row.time = FormatEditorTime(t);
    rows.push_back(std::move(row));
  }
  if (EmbedLyricsText(path, ExportText(rows, CurrentModelParams()), SongFacts::Of(info), "", sink) !=
      kMarked) {
    sink.Show(kFailed, MessageKind::Error);
    return false;
  }
  return true;
}

}  // namespace zef
