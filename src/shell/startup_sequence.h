// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "platform/settings_store.h"
#include "shell/shell_settings.h"
#include "shell/updater_handover.h"

namespace zef {

// What start-up needs from the platform, so that its order and its
// decisions run without a display.
class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual bool FileExists(const std::string& path) = 0;
  // Starts `program` with the single argument `parameter` in `folder`
  // without waiting for it. False, with `error` set, when it cannot start.
  virtual bool StartProgram(const std::string& program, const std::string& parameter,
                            const std::string& folder, std::string& error) = 0;
  // Makes the language bundle at `path` the source of texts and bitmaps;
  // false when it cannot be loaded.
  virtual bool LoadLanguageBundle(const std::string& path) = 0;
  // True when another instance of the manager runs; it has been asked to
  // bring its main window to the front.
  virtual bool RaiseOtherInstance() = 0;
  // A line for the standard error stream.
  virtual void Report(const std::string& text) = 0;
};

enum class StartupEnd {
  kHandedOver,       // the updater was started; this process ends
  kOtherInstance,    // another instance was brought to the front
  kCatalogueFailed,  // no player model: the message was shown
  kOpenMainWindow,   // the main window is to be created
};

struct StartupOutcome {
  StartupEnd end = StartupEnd::kOpenMainWindow;
  bool splash_allowed = true;
  bool bundle_loaded = false;
  ShellValues values;
};

// Start-up up to the creation of the main window, in this order:
// 1. with an empty command line, hand over to kUpdaterFileName in the
//    program folder (parameter UpdaterParameter of the configured service
//    host) and end; when the updater is missing or cannot be started, say
//    why through host.Report and go on;
// 2. the splash flag from the command line;
// 3. the language bundle chosen by "Lang" (LanguageBundlePath); a bundle
//    that does not load leaves the built-in resources, silently;
// 4. end when another instance runs (it was raised);
// 5. the catalogue with its restore (StartCatalogue); end when it fails;
// 6. the marking and editor values (ReadStartupValues), and the marking
//    option handed to the marking engine (SetMarkingOptions).
// The platform steps that have nothing to do here (rich-edit library,
// socket start-up, filter registration, ActiveX hosting) are left out.
StartupOutcome RunStartup(const CommandLine& command_line, const std::string& program_folder,
                          StartupHost& host, SettingsStore& settings, ModelCatalogue& catalogue,
                          MessageSink& messages);

}  // namespace zef
