// SPDX-License-Identifier: GPL-3.0-or-later
// zef mark-text, zef show, zef delete: a file's lyrics block.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli_context.h"
#include "editor/lyrics_file_reader.h"
#include "lyrics/model_catalogue.h"
#include "marking/result_text.h"
#include "marking/text_marking.h"
#include "media/id3_tags.h"
#include "media/ogg_info.h"
#include "platform/file_extension.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/mp3_lyrics.h"

namespace zef::cli {

namespace {

// Lyrics come from one of two routes: a file ending in .lrc or .snc is imported and converted for
// the current model's parameters, and any other path, including "-" for standard input, is read
// byte for byte as synced lyrics text. The text is then written into the music file by
// MarkTextFile.
int RunMarkText(const std::string& path, const std::string& lyrics_path, MessageSink& sink) {
  std::string text;
  if (HasExtension(lyrics_path, "lrc") || HasExtension(lyrics_path, "snc")) {
    std::optional<std::string> imported = ImportedLyricsText(lyrics_path, CurrentModelParams(), sink);
    // A failed import returns without printing a line of its own here; the import was handed the
    // sink and reports through it. A failed plain read prints its own line below.
    if (!imported) return kExitFailure;
    text = std::move(*imported);
  } else if (!ReadInput(lyrics_path, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", lyrics_path.c_str());
    return kExitFailure;
  }
  // Any code other than kWriteOk counts as failure, and MarkingResultText turns that code into the
  // message printed after the path.
  const int code = MarkTextFile(path, text, "", sink);
  if (code != kWriteOk) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), MarkingResultText(code).c_str());
    return kExitFailure;
  }
  // The success line names the model the text was marked for, taken from the current model and
  // converted from the ANSI code page to UTF-8.
  std::printf("%s: marked for %s\n", path.c_str(), Utf8(CurrentModelParams().name).c_str());
  return kExitOk;
}

// A file that has a type but no lyrics block fails with "Unplayable File!" before any JSON is
// written. Every other case gets at least a JSON object holding the path and the marking state.
int RunShow(const std::string& path, bool json) {
  nlohmann::json out = {{"path", path}};
  FileBlock found = ReadFileBlock(path);
  if (found.state == kStateTypeWithoutBlock) {
    std::fprintf(stderr, "%s: Unplayable File!\n", path.c_str());
    return kExitFailure;
  }
  DecodeStatus status = DecodeStatus::kOk;
  std::optional<DecodedBlock> block;
  int state = found.state;
  // State 0 means a block was found, and only then is the block decoded. The state is also
  // replaced by how the block's model and version compare with the catalogue. Any other state
  // stays as ReadFileBlock gave it, and the block stays empty.
  if (state == 0) {
    state = BlockMarkingState(found.block, found.form, Catalogue());
    block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage(), &status);
  }
  // The marking state is set before the failure branch so that --json output still carries it when
  // nothing could be decoded.
  out["marking_state"] = state;
  if (!block) {
    // The reason is chosen in order. A nonzero read state gets MissingBlockText. A block whose
    // model the catalogue lacks gets the unknown-model text. Any other decode failure is reported
    // as damage.
    const std::string why = found.state != 0 ? MissingBlockText(found)
                            : status == DecodeStatus::kUnknownModel
                                ? "has lyrics for no model of the catalogue"
                                : "has a damaged lyrics block";
    // On failure with --json, the partial object still goes to standard output while the reason
    // goes to standard error.
    if (json) std::cout << out.dump(2) << '\n';
    std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return kExitFailure;
  }
  const DecodedBlock& b = *block;
  if (json) {
    nlohmann::json records = nlohmann::json::array();
    for (const DecodedRecord& r : b.records) {
      records.push_back({{"kind", r.kind == kLineStart ? "line" : "continuation"},
                         {"time_cs", r.time_cs},
                         {"text", Utf8(r.text)}});
    }
    out.update({{"model", Utf8(b.model_name)},
                {"version_hi", b.version_hi},
                {"version_lo", b.version_lo},
                {"form", b.form == BlockForm::kPlain ? "plain" : "high-bit"},
                {"format", b.IsFixedRow() ? "fixed-row" : "variable-row"},
                {"key_bytes", {b.key_bytes.a, b.key_bytes.b, b.key_bytes.c}},
                {"key", b.key},
                {"record_count", b.record_count},
                {"bit_rate_kbps", b.bit_rate_kbps},
                {"display_width", b.display_width},
                {"display_lines", b.display_lines},
                {"records", records}});
    std::cout << out.dump(2) << '\n';
    return kExitOk;
  }
  // The trailing note appears whenever the state from BlockMarkingState is anything but
  // kStateMarked.
  std::printf("%s: %s lyrics for %s (v%d.%d, %s), %d record(s), %d kbit/s, %d dots x %d lines%s\n",
              path.c_str(), b.form == BlockForm::kPlain ? "plain" : "high-bit", Utf8(b.model_name).c_str(),
              b.version_hi, b.version_lo, b.IsFixedRow() ? "fixed rows" : "variable rows", b.record_count,
              b.bit_rate_kbps, b.display_width, b.display_lines,
              state == kStateMarked ? "" : " (the catalogue's model has another version)");
  for (const DecodedRecord& r : b.records) {
    // Negative times are shown as zero. For example, t = 12345 prints [02:03:45]: 12345 / 6000 = 2
    // minutes, 12345 / 100 % 60 = 3 seconds and 12345 % 100 = 45 hundredths. Minutes past 99
    // simply widen the field.
    int t = r.time_cs < 0 ? 0 : r.time_cs;
    // Continuation records are indented by two spaces under the line they continue.
    std::printf("%s[%02d:%02d:%02d] %s\n", r.kind == kLineStart ? "" : "  ", t / 6000, t / 100 % 60, t % 100,
                Utf8(r.text).c_str());
  }
  return kExitOk;
}

}  // namespace

// One Args object is bound by both subcommands, and CLI11 writes the parsed values into it. The
// shared_ptr copies captured by the lambdas keep it alive after this function returns.
std::vector<Command> AddLyricsCommands(CLI::App& app, Context& context) {
  struct Args {
    std::string file;
    std::string lyrics;
    bool json = false;
    std::vector<std::string> files;
  };
  auto args = std::make_shared<Args>();
  CLI::App* mark = app.add_subcommand(
      "mark-text", "mark a file from an .lrc or .snc file or synced lyrics text (\"-\": standard input)");
  mark->add_option("FILE", args->file, "music file")->required();
  mark->add_option("LYRICS", args->lyrics, "synced lyrics text file")->required();

  CLI::App* show = app.add_subcommand("show", "the decoded lyrics block of a file");
  show->add_flag("--json", args->json, "print JSON");
  show->add_option("FILE", args->file, "music file")->required();

  // Only the Context pointer is captured. ctx->messages is read when the command runs, after main
  // has set it, not when the command is registered.
  Context* ctx = &context;
  return {{mark, [args, ctx] { return RunMarkText(args->file, args->lyrics, *ctx->messages); }},
          {show, [args] { return RunShow(args->file, args->json); }}};
}

}  // namespace zef::cli
