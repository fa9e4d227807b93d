// SPDX-License-Identifier: GPL-3.0-or-later
// zef models, zef parse: the catalogue and what the parser makes of a text.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli_context.h"
#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"

namespace zef::cli {

namespace {

// JSON rows are collected into one array that is printed at the end, while text rows are printed
// as the loop goes. The current model is marked with "*" in text and with "current": true in JSON.
int RunModels(bool json) {
  const ModelCatalogue& catalogue = Catalogue();
  nlohmann::json out = nlohmann::json::array();
  for (int i = 0; i < catalogue.Count(); ++i) {
    const PlayerModel& m = *catalogue.At(i);
    const bool current = i == catalogue.CurrentIndex();
    if (json) {
      // The vbr and wm_drm fields are true only when the catalogue value is exactly 1; an empty
      // width table path becomes JSON null.
      out.push_back({{"index", i},
                     {"name", Utf8(m.name)},
                     {"label", Utf8(ModelLabel(m.name))},
                     {"version_hi", m.version_hi},
                     {"version_lo", m.version_lo},
                     {"display_width", m.display_width},
                     {"display_lines", m.display_lines},
                     {"one_byte_dot", m.one_byte_dot},
                     {"two_byte_dot", m.two_byte_dot},
                     {"vbr", m.vbr_support == 1},
                     {"wm_drm", m.wm_drm == 1},
                     {"width_table", m.width_table_path.empty() ? nlohmann::json(nullptr)
                                                                : nlohmann::json(m.width_table_path)},
                     {"current", current}});
    } else {
      // A model whose version is 1.2 shows as "v1.2"; name and label are padded to 10 and 8
      // columns.
      std::printf("%c %d  %-10s %-8s v%d.%d  %d dots wide, %d lines, characters %d/%d dots%s%s%s\n",
                  current ? '*' : ' ', i, Utf8(m.name).c_str(), Utf8(ModelLabel(m.name)).c_str(),
                  m.version_hi, m.version_lo, m.display_width, m.display_lines, m.one_byte_dot,
                  m.two_byte_dot, m.vbr_support == 1 ? ", VBR" : "", m.wm_drm == 1 ? ", WM DRM" : "",
                  m.width_table_path.empty() ? "" : ", width table");
    }
  }
  // With an empty catalogue, --json still prints an empty array and the command succeeds.
  if (json) std::cout << out.dump(2) << '\n';
  return kExitOk;
}

// Byte 5 of a record holds the text length, and the text starts at byte 6. UTF-8 records are
// copied as they are. Variable-row records decode that span as UCS-2, so r[5] = 8 gives four
// 16-bit units. Fixed-row records hand the whole record to FixedRecordUnits.
std::string RecordText(const LineRecord& r, bool fixed, bool utf8) {
  if (utf8) return std::string(r.begin() + 6, r.begin() + 6 + r[5]);
  const std::span<const uint8_t> bytes(r);
  return CodePage::Ucs2ToUtf8(fixed ? FixedRecordUnits(bytes) : Ucs2Units(bytes.subspan(6, r[5])));
}

int RunParse(const std::string& path, bool json, bool utf8, int duration_cs) {
  std::string text;
  if (!ReadInput(path, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return kExitFailure;
  }
  const CurrentModel& model = CurrentModelParams();
  // duration_cs stays 0 when --duration is not given, and the parser receives it unchanged.
  ParsedLyrics parsed = SyncedLyricsParser(model, AnsiCodePage(), duration_cs).Parse(text, utf8);
  const bool fixed = model.IsFixedRow();

  nlohmann::json records = nlohmann::json::array();
  for (const LineRecord& r : parsed.records) {
    // The time field sits in a different place for the two row formats, so the reader is picked by
    // the model's format, not by the record.
    const int32_t time = fixed ? FixedRecordTime(r) : VariableRecordTime(r);
    const std::string record_text = RecordText(r, fixed, utf8);
    if (json) {
      records.push_back(
          {{"kind", r[0] == kLineStart ? "line" : "continuation"}, {"time_cs", time}, {"text", record_text}});
    } else {
      // The first byte, the record kind, is printed as a number before the time. For example, 6150
      // hundredths prints [01:01:50].
      std::printf("%d [%02d:%02d:%02d] %s\n", r[0], time / 6000, time / 100 % 60, time % 100,
                  record_text.c_str());
    }
  }
  if (json) {
    // record_bytes and cut come straight from the parser. cut reports that the input was stopped
    // at a limit.
    nlohmann::json out = {{"model", Utf8(model.name)},
                          {"format", fixed ? "fixed-row" : "variable-row"},
                          {"text", utf8 ? "utf-8" : "ucs-2"},
                          {"record_count", parsed.records.size()},
                          {"record_bytes", parsed.record_bytes},
                          {"cut", parsed.cut},
                          {"records", records},
                          {"display_text", Utf8(parsed.display_text)}};
    std::cout << out.dump(2) << '\n';
  } else {
    std::printf("%zu record(s), %d bytes, model %s (%s)%s\n", parsed.records.size(), parsed.record_bytes,
                Utf8(model.name).c_str(), fixed ? "fixed-row" : "variable-row",
                parsed.cut ? ", input cut at a limit" : "");
  }
  // A text that gives no records fails the command even though the summary was already printed.
  return parsed.records.empty() ? kExitFailure : kExitOk;
}

}  // namespace

// The models flag and the parse arguments live in separate shared objects that are captured by
// value, so the storage CLI11 writes into lives until the chosen command runs.
std::vector<Command> AddModelsCommands(CLI::App& app, Context&) {
  auto models_json = std::make_shared<bool>(false);
  CLI::App* models = app.add_subcommand("models", "list the catalogue's player models");
  models->add_flag("--json", *models_json, "print JSON");

  struct ParseArgs {
    std::string path;
    bool json = false;
    bool utf8 = false;
    int duration_cs = 0;
  };
  auto args = std::make_shared<ParseArgs>();
  CLI::App* parse =
      app.add_subcommand("parse", "show the records a synced lyrics text gives for the current model");
  parse->add_flag("--json", args->json, "print JSON");
  parse->add_flag("--utf8", args->utf8, "records with UTF-8 text, as for OGG files");
  parse->add_option("--duration", args->duration_cs, "song duration in hundredths of a second");
  parse->add_option("LYRICS", args->path, "synced lyrics text file, \"-\" for standard input")->required();

  return {{models, [models_json] { return RunModels(*models_json); }},
          {parse, [args] { return RunParse(args->path, args->json, args->utf8, args->duration_cs); }}};
}

}  // namespace zef::cli
