// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "lyrics/model_catalogue.h"
#include "service/lyrics_service_link.h"

namespace zef {

// The About dialog: the program's name, version and licence, the player
// models it knows and where its lyrics come from.
class AboutDialog : public QDialog {
 public:
  AboutDialog(const ModelCatalogue& catalogue, const LyricsServiceLink& service, QWidget* parent);
};

}  // namespace zef
