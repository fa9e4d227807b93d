// SPDX-License-Identifier: GPL-3.0-or-later
// zef shift: move the sync of marked files; zef export: a file's lyrics as LRC.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli_context.h"
#include "editor/lrc_export.h"
#include "editor/sync_shift.h"
#include "lyrics/model_catalogue.h"
#include "player/sync_move_value.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"

namespace zef::cli {

namespace {

int RunShift(bool earlier, bool later, const std::string& seconds, const std::vector<std::string>& files,
             MessageSink& sink) {
  // Exactly one direction is required; giving both or neither is a usage error.
  if (earlier == later) {
    std::fprintf(stderr, "Give one of --earlier and --later.\n");
    return kExitUsage;
  }
  const std::optional<int> tenths = ParseSyncMoveValue(seconds);
  if (!tenths) {
    sink.Show(kWrongSyncValueMessage, MessageKind::Error);
    return kExitUsage;
  }
  // The value is converted from tenths to hundredths: 15 tenths becomes 150, and --earlier turns
  // it into -150.
  const int32_t d = *tenths * 10;
  // The warning is shown once, before any file, and only for --earlier.
  if (earlier) sink.Show("Warning!! be possible data loss", MessageKind::Warning);
  int failed = 0;
  // A failed file is counted and the loop goes on. The exit code is a failure if any file was not
  // moved.
  for (const std::string& path : files) {
    if (!ShiftLyricsSync(path, earlier ? -d : d, sink)) {
      std::fprintf(stderr, "%s: not moved\n", path.c_str());
      ++failed;
      continue;
    }
    std::printf("%s: Success! Move the Lyrics sync \n", path.c_str());
  }
  return failed == 0 ? kExitOk : kExitFailure;
}

int RunExport(const std::string& path, const std::string& out_path, MessageSink& sink) {
  int state = 0;
  // ReadDecodedBlock reports why it failed through state. Only kStateCannotOpen gets its own
  // message; every other failure reads "has no lyrics".
  std::optional<DecodedBlock> block = ReadDecodedBlock(path, &state);
  if (!block) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), state == kStateCannotOpen ? "cannot be opened" : "has no lyrics");
    return kExitFailure;
  }
  FileInfo info;
  ReadFileInfo(path, info, sink);
  // Artist and title come from the file's own tags, and the lines are laid out for the catalogue
  // model that ModelOfBlock matches to the block.
  const std::string lrc =
      FormatLrc(LinesFromBlock(*block, ModelOfBlock(*block, Catalogue())), info.artist, info.title);
  // Without -o, the LRC text goes to standard output and nothing is written to disk.
  if (out_path.empty()) {
    std::cout << lrc;
    return kExitOk;
  }
  std::string why;
  // The music file's path is passed along with the output path, and why is filled in when writing
  // fails.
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
  // One Args object serves both subcommands: shift uses the flags, seconds and files, and export
  // uses file and out.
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
