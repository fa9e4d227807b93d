// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/embedded_service.h"

#include <cstdlib>
#include <stdexcept>

namespace zef {

// An empty host also selects the built-in service.
bool IsBuiltInServiceHost(std::string_view host) { return host.empty() || host == kBuiltInServiceHost; }

std::string UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, as the XDG rules say.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/zef/";
  const char* home = std::getenv("HOME");
  // An empty HOME is treated like an unset one.
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/zef/";
  // An empty folder makes DefaultLibraryPath empty too, and Start then fails with its own message.
  return {};
}

std::string DefaultLibraryPath() {
  std::string folder = UserDataFolder();
  return folder.empty() ? std::string() : folder + "lyrics.sqlite";
}

EmbeddedService::~EmbeddedService() { Stop(); }

bool EmbeddedService::Start(const std::string& library_path, std::string* error, ServiceSettings settings) {
  // Any running service and library are released before new ones are opened, so Start can also
  // restart.
  Stop();
  if (library_path.empty()) {
    if (error != nullptr) *error = "no folder for the lyrics library (HOME is not set)";
    return false;
  }
  std::string why;
  library_ = LyricsLibrary::Open(library_path, &why);
  if (!library_) {
    if (error != nullptr) *error = library_path + ": " + why;
    return false;
  }
  try {
    // The service constructor may reject its settings with invalid_argument. The library is then
    // dropped, so a failed Start leaves nothing open.
    service_ = std::make_unique<LyricsService>(*library_, std::move(settings));
  } catch (const std::invalid_argument& e) {
    if (error != nullptr) *error = e.what();
    library_.reset();
    return false;
  }
  // Port 0 lets the system pick a free port, and a result of 0 or less is a failure. The service
  // is reset before the library because it was built on a reference to it.
  if (service_->Start("127.0.0.1", 0) <= 0) {
    if (error != nullptr) *error = "cannot listen on a loopback port";
    service_.reset();
    library_.reset();
    return false;
  }
  return true;
}

void EmbeddedService::Stop() {
  // The service is stopped and destroyed before the library it refers to.
  if (service_) service_->Stop();
  service_.reset();
  library_.reset();
}

std::string EmbeddedService::HostPort() const {
  // Port() is the port actually bound, since Start asked for any free one.
  return service_ ? "127.0.0.1:" + std::to_string(service_->Port()) : std::string();
}

}  // namespace zef
