// SPDX-License-Identifier: GPL-3.0-or-later
// zef shift: move the sync of marked files; zef export: a file's lyrics as LRC.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli_context.h"
#include "editor/editor_time.h"
#include "editor/lrc_export.h"
#include "editor/row_export.h"
#include "editor/sync_move_value.h"
#include "lyrics/model_catalogue.h"
#include "marking/marking_engine.h"
#include "marking/text_marking.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"

namespace zef::cli {

namespace {

// The largest time a tag can hold: 99:59:99.
constexpr int32_t kLastTime = 599999;

std::optional<DecodedBlock> ReadBlock(const std::string& path, int* state) {
  FileBlock found = ReadFileBlock(path);
  *state = found.state;
  if (found.state != 0) return std::nullopt;
  *state = BlockMarkingState(found.block, found.form, Catalogue());
  return DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
}

// The sync move of one marked file by `delta` hundredths.
bool ShiftFile(const std::string& path, int32_t delta, MessageSink& sink) {
  int state = 0;
  std::optional<DecodedBlock> block = ReadBlock(path, &state);
  if (block && block->model_name != CurrentModelParams().name.substr(0, 15)) {
    sink.Show("Wrong Line Type", MessageKind::Error);
    return false;
  }
  FileInfo info;
  ReadFileInfo(path, info, sink);
  if (!block || (state != kStateMarked && state != kStateOtherVersion) || info.bit_rate == FileInfo::kBitRateVbr) {
    sink.Show("Cannot find the Lyrics.\r\nPlease try the Lyrics Marking", MessageKind::Error);
    return false;
  }
  if (block->records.empty()) {
    sink.Show("Failed to sync move", MessageKind::Error);
    return false;
  }
  // The lines come back as the editor would show them, each line's pieces
  // joined by break marks, so that the new block cuts them where the old one
  // did. Lines moved before the start, or past the last time a tag can
  // hold, are dropped.
  std::vector<EditorRow> rows;
  for (EditorRow& row : RowsFromBlock(*block)) {
    int32_t t = ReadEditorTime(row.time) + delta;
    if (t < 0 || t > kLastTime) continue;
    row.time = FormatEditorTime(t);
    rows.push_back(std::move(row));
  }
  if (EmbedLyricsText(path, ExportText(rows, CurrentModelParams()), SongFacts::Of(info), "", sink) != 0) {
    sink.Show("Failed to sync move", MessageKind::Error);
    return false;
  }
  std::printf("%s: Success! Move the Lyrics sync \n", path.c_str());
  return true;
}

int RunShift(bool earlier, bool later, const std::string& seconds, const std::vector<std::string>& files,
             MessageSink& sink) {
  if (earlier == later) {
    std::fprintf(stderr, "Give one of --earlier and --later.\n");
    return kExitUsage;
  }
  const std::optional<int> tenths = ParseSyncMoveValue(seconds);
  if (!tenths) {
    sink.Show(kWrongSyncValueMessage, MessageKind::Error);
    return kExitUsage;
  }
  const int32_t d = *tenths * 10;
  if (earlier) sink.Show("Warning!! be possible data loss", MessageKind::Warning);
  int failed = 0;
  for (const std::string& path : files) {
    if (d > 9989) {
      sink.Show("Failed to sync move", MessageKind::Error);
      ++failed;
      continue;
    }
    if (!ShiftFile(path, earlier ? -d : d, sink)) {
      std::fprintf(stderr, "%s: not moved\n", path.c_str());
      ++failed;
    }
  }
  return failed == 0 ? kExitOk : kExitFailure;
}

int RunExport(const std::string& path, const std::string& out_path, MessageSink& sink) {
  int state = 0;
  std::optional<DecodedBlock> block = ReadBlock(path, &state);
  if (!block) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), state == kStateCannotOpen ? "cannot be opened" : "has no lyrics");
    return kExitFailure;
  }
  FileInfo info;
  ReadFileInfo(path, info, sink);
  const std::string lrc =
      FormatLrc(LinesFromBlock(*block, ModelOfBlock(*block, Catalogue())), info.artist, info.title);
  if (out_path.empty()) {
    std::cout << lrc;
    return kExitOk;
  }
  std::string why;
  if (!WriteLrcFile(out_path, lrc, path, &why)) {
    std::fprintf(stderr, "%s: %s\n", out_path.c_str(), why.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> AddSyncCommands(CLI::App& app, Context& context) {
  struct Args {
    bool earlier = false;
    bool later = false;
    std::string seconds;
    std::vector<std::string> files;
    std::string file;
    std::string out;
  };
  auto args = std::make_shared<Args>();
  CLI::App* shift = app.add_subcommand("shift", "move the lyrics of marked files earlier or later");
  shift->add_flag("--earlier", args->earlier, "show the lyrics sooner");
  shift->add_flag("--later", args->later, "show the lyrics later");
  shift->add_option("SECONDS", args->seconds, "seconds, 0.1 to 99.9")->required();
  shift->add_option("FILE", args->files, "marked music files")->required();

  CLI::App* exp = app.add_subcommand("export", "write a file's lyrics as an .lrc file (standard output without -o)");
  exp->add_option("FILE", args->file, "marked music file")->required();
  exp->add_option("-o,--output", args->out, "the .lrc file to write");

  Context* ctx = &context;
  return {{shift, [args, ctx] { return RunShift(args->earlier, args->later, args->seconds, args->files, *ctx->messages); }},
          {exp, [args, ctx] { return RunExport(args->file, args->out, *ctx->messages); }}};
}

}  // namespace zef::cli
