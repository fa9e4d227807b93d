// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/about_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/skin.h"
#include "shell/qt/desktop_style.h"
#include "shell/skin_metrics.h"

namespace zef {

// Builds the whole dialog once, in the constructor, from what the catalogue and the service report
// at that moment. Nothing in the dialog updates afterwards.
AboutDialog::AboutDialog(const ModelCatalogue& catalogue, const LyricsServiceLink& service, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(Tr("About ZEF Manager"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 22, 24, 16);
  layout->setSpacing(14);

  auto* head = new QHBoxLayout;
  head->setSpacing(16);
  auto* mark = new QLabel(this);
  QPixmap icon = Skin::Get().Bitmap(skin::kAppIcon);
  mark->setPixmap(icon);
  // The label is fixed to the pixmap's device-independent size, so a high-density bitmap shows at
  // its logical size rather than its pixel count.
  mark->setFixedSize(icon.deviceIndependentSize().toSize());
  head->addWidget(mark, 0, Qt::AlignTop);
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  auto* title = new QLabel(Tr("Halvorn Cantabrix"), this);
  title->setFont(SkinFont(22, true));
  auto* product =
      new QLabel(Tr("ZEF Manager") + "  " + Tr("Version") + " " + QStringLiteral(ZEF_VERSION), this);
  product->setFont(SkinFont(13));
  auto* what = new QLabel(Tr("Synced lyrics for portable music players: find them, time them by hand, "
                             "and put them into your MP3, OGG and WMA files."),
                          this);
  what->setWordWrap(true);
  // This muted palette is copied from the label and used again for the licence line below, so both
  // texts share the muted ink colour.
  QPalette muted = what->palette();
  muted.setColor(QPalette::WindowText, QColor(skin::kMutedInkColour));
  what->setPalette(muted);
  names->addWidget(title);
  names->addWidget(product);
  names->addSpacing(6);
  names->addWidget(what);
  head->addLayout(names, 1);
  layout->addLayout(head);

  auto* facts = new QFormLayout;
  facts->setHorizontalSpacing(14);
  facts->setLabelAlignment(Qt::AlignLeft);
  // Joins every model name with ", " and adds the current one. For example, models A and B with B
  // current read "A, B  (now: B)"; with no models the label reads "none".
  QString models;
  for (int i = 0; i < catalogue.Count(); ++i) {
    if (i) models += ", ";
    models += QString::fromStdString(catalogue.At(i)->name);
  }
  // Current() is only asked for when the catalogue has models; with none, the empty name is never
  // shown, because the label then says "none".
  const QString current = catalogue.Count() ? QString::fromStdString(catalogue.Current().name) : QString();
  auto* model_label =
      new QLabel(models.isEmpty() ? Tr("none") : models + "  (" + Tr("now: ") + current + ")", this);
  model_label->setWordWrap(true);
  facts->addRow(Tr("Player models:"), model_label);
  QString source;
  // An empty server name is checked first, so it reads as not connected even if the service also
  // reports itself as built in.
  if (service.ServerName().empty()) {
    source = Tr("not connected yet");
  } else if (service.BuiltIn()) {
    source = Tr("the built-in library on this computer");
  } else {
    source = QString::fromStdString(service.ServerName());
  }
  facts->addRow(Tr("Lyrics service:"), new QLabel(source, this));
  // A language bundle translates this line into its own language's name.
  facts->addRow(Tr("Language:"), new QLabel(Tr("English (built in)"), this));
  layout->addLayout(facts);

  auto* licence = new QLabel(Tr("Free software under the GNU General Public License, version 3 or later. "
                                "The skin is this program's own work."),
                             this);
  licence->setWordWrap(true);
  licence->setFont(SkinFont(11));
  licence->setPalette(muted);
  layout->addWidget(licence);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The width is fixed so the word-wrapped labels always wrap at the same width; the height
  // follows the layout.
  setFixedWidth(480);
}

}  // namespace zef
