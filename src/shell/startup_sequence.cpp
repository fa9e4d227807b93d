// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/startup_sequence.h"

#include "lyrics/catalogue_startup.h"
#include "marking/marking_engine.h"
#include "service/embedded_service.h"
#include "shell/language_choice.h"

namespace zef {

namespace {

// True when the updater took over.
bool HandOverToUpdater(const std::string& program_folder, StartupHost& host, const SettingsStore& settings) {
  const std::string updater = program_folder + kUpdaterFileName;
  // A missing updater is only reported; false lets start-up carry on in this process.
  if (!host.FileExists(updater)) {
    host.Report("The updater " + updater + " is missing; starting without it.");
    return false;
  }
  // The updater's single argument is derived from the configured service host, which defaults to
  // the built-in one.
  const std::string parameter =
      UpdaterParameter(settings.ReadString(setting::kServiceHost, kBuiltInServiceHost));
  std::string error;
  if (!host.StartProgram(updater, parameter, program_folder, error)) {
    host.Report("The updater " + updater + " cannot be started (" + error + "); starting without it.");
    return false;
  }
  return true;
}

}  // namespace

StartupOutcome RunStartup(const CommandLine& command_line, const std::string& program_folder,
                          StartupHost& host, SettingsStore& settings, ModelCatalogue& catalogue,
                          MessageSink& messages) {
  StartupOutcome out;
  // Only an empty command line tries the hand-over. When it fails, start-up continues as if it had
  // not been tried.
  if (command_line.empty && HandOverToUpdater(program_folder, host, settings)) {
    out.end = StartupEnd::kHandedOver;
    return out;
  }
  out.splash_allowed = command_line.splash_allowed;

  if (std::optional<std::string> bundle =
          LanguageBundlePath(program_folder, ReadLanguageSetting(program_folder))) {
    // FileExists is checked first, so LoadLanguageBundle is never called for a missing file; a
    // failed load only leaves bundle_loaded false.
    out.bundle_loaded = host.FileExists(*bundle) && host.LoadLanguageBundle(*bundle);
  }

  // This check comes after the bundle but before the catalogue, so a second instance ends without
  // starting the catalogue or rewriting stored values.
  if (host.RaiseOtherInstance()) {
    out.end = StartupEnd::kOtherInstance;
    return out;
  }

  if (!StartCatalogue(catalogue, program_folder, settings, messages)) {
    out.end = StartupEnd::kCatalogueFailed;
    return out;
  }
  // ReadStartupValues writes the corrected values back, and the ID3v1 mode reaches the marking
  // engine before the main window exists.
  out.values = ReadStartupValues(settings);
  SetMarkingOptions(out.values.id3v1_mode);
  out.end = StartupEnd::kOpenMainWindow;
  return out;
}

}  // namespace zef
