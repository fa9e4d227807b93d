// SPDX-License-Identifier: GPL-3.0-or-later
// zef: the command-line front end over the lyrics engine.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "lyrics/catalogue_startup.h"
#include "lyrics/model_catalogue.h"
#include "lyrics/published_values.h"
#include "lyrics/synced_lyrics_parser.h"
#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/memory_settings_store.h"
#include "platform/message_sink.h"
#include "platform/program_folder.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct GlobalOptions {
  std::string catalogue;
  std::string model;
  std::string codepage = "CP949";
  std::string service;
};

std::string Utf8(std::string_view ansi) { return zef::AnsiCodePage().ToUtf8(ansi); }

// Loads the catalogue (the program folder's, with the start-up restore, or
// the one named on the command line) and selects the model asked for.
int PrepareCatalogue(const GlobalOptions& opts, zef::SettingsStore& settings, zef::MessageSink& sink) {
  zef::ModelCatalogue& catalogue = zef::Catalogue();
  if (opts.catalogue.empty()) {
    if (!zef::StartCatalogue(catalogue, zef::ProgramFolder(), settings, sink)) return kExitFailure;
  } else {
    std::string path = zef::AbsolutePath(opts.catalogue);
    int count = catalogue.Load(path);
    if (count <= 0) {
      std::fprintf(stderr, "%s\n%s: %s\n", zef::kCatalogueFailedMessage, opts.catalogue.c_str(),
                   count == -2 ? "cannot be read" : "no player model in it");
      return kExitFailure;
    }
  }
  if (!opts.model.empty()) {
    for (int i = 0; i < catalogue.Count(); ++i) {
      if (zef::EqualNoCase(catalogue.At(i)->name, opts.model)) {
        catalogue.Select(i);
        return 0;
      }
    }
    std::fprintf(stderr, "No player model named \"%s\" in the catalogue.\n", opts.model.c_str());
    return kExitUsage;
  }
  return 0;
}

int RunModels(bool json) {
  const zef::ModelCatalogue& catalogue = zef::Catalogue();
  nlohmann::json out = nlohmann::json::array();
  for (int i = 0; i < catalogue.Count(); ++i) {
    const zef::PlayerModel& m = *catalogue.At(i);
    const bool current = i == catalogue.CurrentIndex();
    if (json) {
      out.push_back({{"index", i},
                     {"name", Utf8(m.name)},
                     {"label", Utf8(zef::ModelLabel(m.name))},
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
      std::printf("%c %d  %-10s %-8s v%d.%d  %d dots wide, %d lines, characters %d/%d dots%s%s%s\n",
                  current ? '*' : ' ', i, Utf8(m.name).c_str(), Utf8(zef::ModelLabel(m.name)).c_str(),
                  m.version_hi, m.version_lo, m.display_width, m.display_lines,
                  m.one_byte_dot, m.two_byte_dot, m.vbr_support == 1 ? ", VBR" : "",
                  m.wm_drm == 1 ? ", WM DRM" : "", m.width_table_path.empty() ? "" : ", width table");
    }
  }
  if (json) std::cout << out.dump(2) << '\n';
  return 0;
}

bool ReadInput(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int RunParse(const std::string& path, bool json, bool utf8, int duration_cs) {
  std::string text;
  if (!ReadInput(path, text)) {
    std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
    return kExitFailure;
  }
  const zef::CurrentModel& model = zef::CurrentModelParams();
  zef::SyncedLyricsParser parser(model, zef::AnsiCodePage(), duration_cs);
  zef::ParsedLyrics parsed = parser.Parse(text, utf8);
  const bool fixed = model.IsFixedRow();

  nlohmann::json records = nlohmann::json::array();
  for (const zef::LineRecord& r : parsed.records) {
    std::string record_text;
    int32_t time = fixed ? zef::FixedRecordTime(r) : zef::VariableRecordTime(r);
    if (utf8) {
      record_text.assign(r.begin() + 6, r.begin() + 6 + r[5]);
    } else if (fixed) {
      std::u16string units;
      for (size_t s = 0; s < zef::kFixedSlots; ++s) {
        units += static_cast<char16_t>(r[6 + 3 * s] | (r[7 + 3 * s] << 8));
      }
      while (!units.empty() && units.back() == u' ') units.pop_back();
      record_text = zef::CodePage::Ucs2ToUtf8(units);
    } else {
      std::u16string units;
      for (size_t k = 0; k + 1 < r[5]; k += 2) units += static_cast<char16_t>(r[6 + k] | (r[7 + k] << 8));
      record_text = zef::CodePage::Ucs2ToUtf8(units);
    }
    if (json) {
      records.push_back({{"kind", r[0] == zef::kLineStart ? "line" : "continuation"},
                         {"time_cs", time},
                         {"text", record_text}});
    } else {
      std::printf("%s [%02d:%02d:%02d] %s\n", r[0] == zef::kLineStart ? "8" : "7", time / 6000,
                  time / 100 % 60, time % 100, record_text.c_str());
    }
  }
  if (json) {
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
    std::printf("%zu record(s), %d bytes, model %s (%s)%s\n", parsed.records.size(),
                parsed.record_bytes, Utf8(model.name).c_str(), fixed ? "fixed-row" : "variable-row",
                parsed.cut ? ", input cut at a limit" : "");
  }
  return parsed.records.empty() ? kExitFailure : 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zef: lyrics for portable music players"};
  app.require_subcommand(1);
  GlobalOptions opts;
  app.add_option("--catalogue", opts.catalogue, "player model catalogue (PlayerInfos.ini)");
  app.add_option("--model", opts.model, "player model to work for (by name)");
  app.add_option("--codepage", opts.codepage, "ANSI code page of narrow text")->capture_default_str();
  app.add_option("--service", opts.service, "lyrics service HOST[:PORT]");

  bool json = false;
  CLI::App* models = app.add_subcommand("models", "list the catalogue's player models");
  models->add_flag("--json", json, "print JSON");

  std::string lyrics_path;
  bool utf8 = false;
  int duration_cs = 0;
  CLI::App* parse = app.add_subcommand("parse", "show the records a synced lyrics text gives for the current model");
  parse->add_flag("--json", json, "print JSON");
  parse->add_flag("--utf8", utf8, "records with UTF-8 text, as for OGG files");
  parse->add_option("--duration", duration_cs, "song duration in hundredths of a second");
  parse->add_option("LYRICS", lyrics_path, "synced lyrics text file, \"-\" for standard input")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int rc = app.exit(e);
    return rc == 0 ? 0 : kExitUsage;
  }

  if (!zef::SetAnsiCodePage(opts.codepage)) {
    std::fprintf(stderr, "Unknown code page: %s\n", opts.codepage.c_str());
    return kExitUsage;
  }
  zef::MemorySettingsStore settings;
  zef::StderrMessageSink sink;
  if (int rc = PrepareCatalogue(opts, settings, sink); rc != 0) return rc;
  zef::Published().play_time_cs = duration_cs;

  if (*models) return RunModels(json);
  if (*parse) return RunParse(lyrics_path, json, utf8, duration_cs);
  return kExitUsage;
}
