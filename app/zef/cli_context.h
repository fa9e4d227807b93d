// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_sink.h"
#include "platform/settings_store.h"
#include "service/lyrics_service_link.h"

namespace zef::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Options that come before the command.
struct GlobalOptions {
  std::string catalogue;
  std::string model;
  std::string codepage = "CP949";
  std::string service;
};

// What every command may use once the options are parsed and the catalogue
// is loaded.
struct Context {
  GlobalOptions options;
  SettingsStore* settings = nullptr;
  MessageSink* messages = nullptr;
};

// A command: its CLI11 subcommand and what runs when it was given.
struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

// Each command file adds its subcommands here.
std::vector<Command> AddModelsCommands(CLI::App& app, Context& context);
std::vector<Command> AddLyricsCommands(CLI::App& app, Context& context);
std::vector<Command> AddInfoCommands(CLI::App& app, Context& context);
std::vector<Command> AddBatchCommands(CLI::App& app, Context& context);
std::vector<Command> AddSyncCommands(CLI::App& app, Context& context);
std::vector<Command> AddServiceCommands(CLI::App& app, Context& context);

// The link to the service of --service, or to the built-in local service
// started in this process over the user's library, with the process-wide
// transport pointed there. Keep it while the service is used. nullptr, after
// a message, when the built-in service cannot start.
std::unique_ptr<LyricsServiceLink> ConnectLyricsService(const Context& context);

// Narrow ANSI text as UTF-8 for the terminal and JSON.
std::string Utf8(std::string_view ansi);
// Reads a whole file, or standard input for "-". False when it cannot be read.
bool ReadInput(const std::string& path, std::string& bytes);

}  // namespace zef::cli
