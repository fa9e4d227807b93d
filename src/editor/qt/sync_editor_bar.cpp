// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/sync_editor_bar.h"

#include <QPainter>

#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "platform/qt/skin.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Builds the sync editor's button bar from two fixed tables. The constructor creates one
// BitmapButton per entry and keeps it in buttons_ under its command id. LayOut runs at
// construction and on every resize: it picks the full or the compact faces by comparing the width
// with NeededWidth(false), packs kLeft from the left edge and packs kRight inward from the right
// edge. A click reaches the bar as a private event, and the event's parameter is emitted as
// commandClicked. paintEvent draws the band bitmap with a border line at each side.
struct BarButton {
  int id;
  int face;
  const char* tip;
};

// The left group, laid out in this order from the left edge.
const BarButton kLeft[] = {
    {SyncEditorBar::kSetTime, skin::kSetTimeFace,
     "Set Time: the playing position into the next line (Space)"},
    {SyncEditorBar::kInputLyrics, skin::kInputLyricsFace, "Type or paste the lyrics"},
    {SyncEditorBar::kImport, skin::kImportFace, "Import an .lrc or .snc lyrics file"},
    {SyncEditorBar::kMark, skin::kMarkLyricsFace, "Mark the music file with the synced lines"},
};
// The right group: LayOut walks it backwards from the right edge, so the last entry sits at the
// far right.
const BarButton kRight[] = {
    {SyncEditorBar::kAdvanced, skin::kAdvancedFace, "Advanced: keys, time step, play offset, tap delay"},
    {SyncEditorBar::kSend, skin::kSendFace, "Send the lyrics to the lyrics service"},
    {SyncEditorBar::kClose, skin::kCloseEditorFace, "Close the sync editor"},
};

int FaceWidth(int face) {
  // A button's width is a third of its face bitmap's device-independent width, truncated to whole
  // pixels.
  return static_cast<int>(Skin::Get().Bitmap(face).deviceIndependentSize().width()) / 3;
}

}  // namespace

SyncEditorBar::SyncEditorBar(QWidget* parent) : ShellPanel(parent) {
  setObjectName(QStringLiteral("syncEditorBar"));
  // paintEvent covers the whole rect with the band bitmap, so Qt need not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const auto make = [this](const BarButton& spec) {
    auto* button = new BitmapButton(spec.id, this);
    button->SetFaceBitmap(spec.face);
    button->setToolTip(Tr(spec.tip));
    button->setAccessibleName(Tr(spec.tip));
    buttons_[spec.id] = button;
  };
  for (const BarButton& spec : kLeft) make(spec);
  for (const BarButton& spec : kRight) make(spec);
  LayOut();
}

// Returns null for an id that has no button.
BitmapButton* SyncEditorBar::Button(int id) const {
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

QSize SyncEditorBar::sizeHint() const { return {520, skin::kAddressBandHeight}; }

bool SyncEditorBar::event(QEvent* event) {
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kButtonClicked)) {
    emit commandClicked(static_cast<PrivateEvent*>(event)->param());
    return true;
  }
  return ShellPanel::event(event);
}

void SyncEditorBar::resizeEvent(QResizeEvent*) { LayOut(); }

int SyncEditorBar::NeededWidth(bool compact) {
  const int offset = compact ? skin::kCompactBarFaceOffset : 0;
  // The sum is the outer margins of 6, the gaps LayOut leaves after the left buttons (12 after
  // Import, 4 after the others) and 2 between the right buttons, plus 16; at exactly this width,
  // Mark and Advanced stand 20 apart.
  int width = 2 * 6 + 12 + 3 * 4 + 2 * 2 + 16;
  for (const BarButton& spec : kLeft) width += FaceWidth(spec.face + offset);
  for (const BarButton& spec : kRight) width += FaceWidth(spec.face + offset);
  return width;
}

void SyncEditorBar::LayOut() {
  // Labels while they fit; the icons alone (with their tool tips) when not.
  compact_ = width() < NeededWidth(false);
  const int offset = compact_ ? skin::kCompactBarFaceOffset : 0;
  // The buttons are centred vertically in the bar.
  const int top = (height() - skin::kBarButtonHeight) / 2;
  int x = 6;
  for (const BarButton& spec : kLeft) {
    const int w = FaceWidth(spec.face + offset);
    buttons_[spec.id]->SetFaceBitmap(spec.face + offset);
    buttons_[spec.id]->Place(QRect(x, top, w, skin::kBarButtonHeight));
    // Import is followed by a wider gap of 12, which sets Mark apart from the first three buttons.
    x += w + (spec.id == kImport ? 12 : 4);
  }
  int right = width() - 6;
  for (auto it = std::rbegin(kRight); it != std::rend(kRight); ++it) {
    const int w = FaceWidth(it->face + offset);
    right -= w;
    buttons_[it->id]->SetFaceBitmap(it->face + offset);
    buttons_[it->id]->Place(QRect(right, top, w, skin::kBarButtonHeight));
    right -= 2;
  }
}

void SyncEditorBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), Skin::Get().Bitmap(skin::kAddressBand));
  p.setPen(QColor(skin::kPaneBorderColour));
  p.drawLine(0, 0, 0, height() - 1);
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

}  // namespace zef
