// SPDX-License-Identifier: GPL-3.0-or-later
#include "service/lyrics_service_link.h"

#include "service/http_session.h"

namespace zef {

bool LyricsServiceLink::Connect(const std::string& host, std::string& error, ServiceSettings settings,
                                const std::string& library_path) {
  // An earlier connection, built-in or not, is closed first.
  Close();
  if (!IsBuiltInServiceHost(host)) {
    server_ = host;
    Transport().SetServers({host, "", ""});
    return true;
  }
  auto embedded = std::make_unique<EmbeddedService>();
  // The service is kept only once it started, so on failure the link stays closed with an empty
  // ServerName.
  if (!embedded->Start(library_path, &error, std::move(settings))) return false;
  embedded_ = std::move(embedded);
  server_ = embedded_->HostPort();
  Transport().SetServers({server_, "", ""});
  return true;
}

void LyricsServiceLink::Close() {
  // An empty server name marks a link that holds nothing to close.
  if (server_.empty()) return;
  CloseTransport();
  if (embedded_) embedded_->Stop();
  embedded_.reset();
  server_.clear();
}

}  // namespace zef
