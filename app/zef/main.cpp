// SPDX-License-Identifier: GPL-3.0-or-later
// zef: the command-line front end over the lyrics engine.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cli_context.h"
#include "lyrics/catalogue_startup.h"
#include "lyrics/model_catalogue.h"
#include "platform/ascii_text.h"
#include "platform/code_page.h"
#include "platform/memory_settings_store.h"
#include "platform/program_folder.h"
#include "platform/temporary_files.h"

namespace zef::cli {

std::string Utf8(std::string_view ansi) { return AnsiCodePage().ToUtf8(ansi); }

bool ReadInput(const std::string& path, std::string& bytes) {
  if (path == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

namespace {

// Loads the catalogue (the program folder's, with the start-up restore, or
// the one named on the command line) and selects the model asked for.
int PrepareCatalogue(const Context& context) {
  const GlobalOptions& opts = context.options;
  ModelCatalogue& catalogue = Catalogue();
  if (opts.catalogue.empty()) {
    if (!StartCatalogue(catalogue, ProgramFolder(), *context.settings, *context.messages)) return kExitFailure;
  } else {
    int count = catalogue.Load(AbsolutePath(opts.catalogue));
    if (count <= 0) {
      std::fprintf(stderr, "%s\n%s: %s\n", kCatalogueFailedMessage, opts.catalogue.c_str(),
                   count == -2 ? "cannot be read" : "no player model in it");
      return kExitFailure;
    }
  }
  if (opts.model.empty()) return kExitOk;
  for (int i = 0; i < catalogue.Count(); ++i) {
    if (EqualNoCase(catalogue.At(i)->name, opts.model)) {
      catalogue.Select(i);
      return kExitOk;
    }
  }
  std::fprintf(stderr, "No player model named \"%s\" in the catalogue.\n", opts.model.c_str());
  return kExitUsage;
}

}  // namespace
}  // namespace zef::cli

int main(int argc, char** argv) {
  using namespace zef::cli;
  CLI::App app{"zef: lyrics for portable music players"};
  app.require_subcommand(1);
  Context context;
  GlobalOptions& opts = context.options;
  app.add_option("--catalogue", opts.catalogue, "player model catalogue (PlayerInfos.ini)");
  app.add_option("--model", opts.model, "player model to work for (by name)");
  app.add_option("--codepage", opts.codepage, "ANSI code page of narrow text")->capture_default_str();
  app.add_option("--service", opts.service, "lyrics service HOST[:PORT]");

  // Ctrl+C or a termination signal in the middle of a rewrite removes its
  // temporary file before the program ends (the batch commands stop
  // between files instead; see batch_command.cpp).
  zef::TemporaryFiles::RemoveOnTermination();

  // Every block gets fresh random key bytes.
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  std::vector<Command> commands;
  for (auto add : {AddModelsCommands, AddLyricsCommands, AddInfoCommands, AddServiceCommands, AddBatchCommands,
                   AddSyncCommands}) {
    for (Command& c : add(app, context)) commands.push_back(std::move(c));
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitUsage;
  }

  if (!zef::SetAnsiCodePage(opts.codepage)) {
    std::fprintf(stderr, "Unknown code page: %s\n", opts.codepage.c_str());
    return kExitUsage;
  }
  // Settings stay in memory: the command line leaves no trace in the user's
  // settings.
  zef::MemorySettingsStore settings;
  zef::StderrMessageSink messages;
  context.settings = &settings;
  context.messages = &messages;
  if (int rc = PrepareCatalogue(context); rc != kExitOk) return rc;

  for (Command& c : commands) {
    if (c.app->parsed()) return c.run();
  }
  return kExitUsage;
}
