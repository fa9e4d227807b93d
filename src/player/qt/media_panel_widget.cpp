// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/media_panel_widget.h"

#include <QBoxLayout>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>

#include "editor/sync_shift.h"
#include "lyrics/model_catalogue.h"
#include "platform/code_page.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "platform/qt/skin.h"
#include "platform/qt/toggle_button.h"
#include "player/qt/elided_label.h"
#include "player/qt/preview_display_widget.h"
#include "player/qt/seek_slider.h"
#include "player/qt/sync_move_controls.h"
#include "player/qt/transport_faces.h"
#include "player/qt/transport_icons.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// The ink of the speaker icon beside the volume slider.
const QColor kMutedInk = QColor::fromRgb(skin::kMutedInkColour);

// Play is the larger, primary button; pause and stop share the smaller size.
constexpr int kPlaySize = 40;
constexpr int kButtonSize = 34;

// Thin grooves in the skin's colours, the part played in the accent colour.
constexpr char kSliderStyle[] =
    "QSlider::groove:horizontal { height: 4px; background: #d3dae3; border-radius: 2px; }"
    "QSlider::sub-page:horizontal { background: #2563eb; border-radius: 2px; }"
    "QSlider::add-page:horizontal { background: #d3dae3; border-radius: 2px; }"
    "QSlider::handle:horizontal { width: 14px; height: 14px; margin: -6px 0; border-radius: 8px;"
    " background: #ffffff; border: 1px solid #9aa7b8; }"
    "QSlider::handle:horizontal:hover { border: 1px solid #2563eb; }"
    "QSlider::sub-page:horizontal:disabled { background: #d3dae3; }"
    "QSlider::handle:horizontal:disabled { background: #f2f5f9; border: 1px solid #d3dae3; }";

// Texts from the core are in the ANSI code page, and they are turned into UTF-8 before Qt takes
// them.
QString FromAnsi(const std::string& text) { return QString::fromStdString(AnsiCodePage().ToUtf8(text)); }

}  // namespace

// preview_ draws on the display widget made just before it, and panel_ is given preview_, so each
// must exist before the next. With no host, the panel uses default_host_.
MediaPanelWidget::MediaPanelWidget(MediaPlayerControl& control, MessageSink& sink, MediaPanelHost* host,
                                   QWidget* parent)
    : ShellPanel(parent),
      control_(control),
      preview_display_(new PreviewDisplayWidget(this)),
      preview_(*preview_display_, sink),
      panel_(control, *this, host != nullptr ? *host : default_host_, preview_, sink) {
  setObjectName(QStringLiteral("mediaPanel"));
  BuildWidgets();
  // The panel itself serves as the preview's host: selection, editor mode, closing the held file
  // and the list refresh all go through it.
  preview_.SetHost(&panel_);
  preview_.SetSyncValueEdit(sync_move_);
  // A marked file's sync move is done by ShiftLyricsSync.
  preview_.SetFileShift(ShiftLyricsSync);
  // The panel is ticked every 100 ms with a precise timer; the blink timer runs at 500 ms.
  tick_timer_.setInterval(100);
  tick_timer_.setTimerType(Qt::PreciseTimer);
  blink_timer_.setInterval(500);
  connect(&tick_timer_, &QTimer::timeout, this, [this] { panel_.OnTickTimer(); });
  connect(&blink_timer_, &QTimer::timeout, this, [this] { panel_.OnBlinkTimer(); });
  // libmpv wakes us from its own thread; the events are read on this one.
  control_.SetEventHandler(&panel_, [this] {
    // The queued call runs DeliverEvents later on this widget's thread, not inside the callback.
    QMetaObject::invokeMethod(this, [this] { control_.DeliverEvents(); }, Qt::QueuedConnection);
  });
  // The panel starts with a zero time and the information prompt.
  ShowTime(zef::TimeText(0, 0), false);
  ShowInformationText();
  Repaint();
}

MediaPanelWidget::~MediaPanelWidget() {
  // The handler is removed first, so the control no longer calls back into a panel that is
  // shutting down.
  control_.SetEventHandler(nullptr, {});
  panel_.Shutdown();
}

void MediaPanelWidget::BuildWidgets() {
  // Until SetPreviewDisplay replaces it, the display shown is the preview's own widget.
  display_ = preview_display_;
  sync_move_ = new SyncMoveControls(this);

  information_ = new ElidedLabel(this);
  information_->setObjectName(QStringLiteral("information"));
  QFont bold = font();
  bold.setPixelSize(13);
  bold.setBold(true);
  information_->setFont(bold);

  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("timeText"));
  QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  digits.setPixelSize(15);
  time_->setFont(digits);
  time_->setAlignment(Qt::AlignCenter);
  time_->setStyleSheet(QStringLiteral(
      "QLabel { background: #1f2937; color: #dde5f0; border: 1px solid #111827; border-radius: 5px;"
      " padding: 3px 9px; }"));

  position_ = new SeekSlider(this);
  position_->setObjectName(QStringLiteral("positionSlider"));
  // A range of 0..100 holds until SetPositionRange gives the real maximum.
  position_->setRange(0, 100);
  position_->setToolTip(Tr("Position"));
  position_->setStyleSheet(QString::fromLatin1(kSliderStyle));
  // While the handle is dragged the panel is told so, and the release reports the final value.
  connect(position_, &QSlider::sliderPressed, this, [this] { panel_.SetSliderDragging(true); });
  connect(position_, &QSlider::sliderMoved, this, [this](int value) { panel_.OnPositionSliderTrack(value); });
  connect(position_, &QSlider::sliderReleased, this, [this] {
    panel_.SetSliderDragging(false);
    panel_.OnPositionSliderReleased(position_->value());
  });
  // Keys and the wheel move the slider without a drag.
  connect(position_, &QSlider::actionTriggered, this, [this](int action) {
    // Drag steps are reported only at release. Keys, the wheel and page clicks seek at once;
    // sliderPosition already holds the new value when actionTriggered fires, while value does not
    // yet.
    if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction &&
        !position_->isSliderDown()) {
      panel_.OnPositionSliderReleased(position_->sliderPosition());
    }
  });
  // A click on the disabled slider is passed to the panel.
  connect(position_, &SeekSlider::disabledClicked, this, [this] { panel_.OnDisabledSliderClick(); });

  play_ = MakeToggle(kPlayButton, kPlayFaceBitmap, int(TransportGlyph::kPlay), kPlaySize, true, Tr("Play"));
  pause_ =
      MakeToggle(kPauseButton, kPauseFaceBitmap, int(TransportGlyph::kPause), kButtonSize, false, Tr("Pause"));
  stop_ = new BitmapButton(kStopButton, this);
  // When the face bitmap cannot be set, the face is drawn from the stop glyph.
  if (!stop_->SetFaceBitmap(kStopFaceBitmap)) {
    stop_->SetFacePixmap(TransportFaces(TransportGlyph::kStop, QSize(kButtonSize, kButtonSize), false, false));
  }
  stop_->Place(QRect(0, 0, kButtonSize, kButtonSize));
  stop_->setFixedSize(kButtonSize, kButtonSize);
  stop_->setToolTip(Tr("Stop"));
  stop_->setAccessibleName(Tr("Stop"));

  auto* speaker = new QLabel(this);
  speaker->setPixmap(TransportIcon(TransportGlyph::kSpeaker, kMutedInk).pixmap(QSize(18, 18)));
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName(QStringLiteral("volumeSlider"));
  volume_->setRange(0, kVolumeSliderMax);
  volume_->setValue(kVolumeSliderStart);
  // A key step is 250 and a page step 1000 on the volume range.
  volume_->setSingleStep(250);
  volume_->setPageStep(1000);
  volume_->setFixedWidth(56);
  volume_->setToolTip(Tr("Volume"));
  volume_->setStyleSheet(QString::fromLatin1(kSliderStyle));
  connect(volume_, &QSlider::valueChanged, this, [this](int value) { panel_.OnVolumeSlider(value); });

  // Shown only while the control reports no sound card (see Repaint).
  sound_note_ = new QLabel(Tr("No sound device"), this);
  sound_note_->setToolTip(Tr("No sound device could be opened: the music plays silently, the time runs on."));
  sound_note_->setObjectName(QStringLiteral("soundNote"));
  sound_note_->setStyleSheet(QStringLiteral("QLabel { color: #5b6677; }"));
  sound_note_->hide();

  // Three rows beside the display: what plays and its time; the buttons
  // and the position; the sync move and the volume. They fit the list's
  // column of the smallest main window.
  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(information_, 1);
  top->addWidget(sound_note_);
  top->addWidget(time_);
  auto* controls = new QHBoxLayout;
  // Kept so that AddButtonRowWidget can insert widgets after the stop button.
  button_row_ = controls;
  controls->setSpacing(4);
  controls->addWidget(play_);
  controls->addSpacing(4);
  controls->addWidget(pause_);
  controls->addWidget(stop_);
  controls->addSpacing(10);
  controls->addWidget(position_, 1);
  auto* sync_row = new QHBoxLayout;
  sync_row->setContentsMargins(0, 0, 0, 0);
  sync_row->setSpacing(2);
  sync_row->addWidget(sync_move_);
  sync_row->addStretch(1);
  sync_row->addSpacing(6);
  sync_row->addWidget(speaker);
  sync_row->addWidget(volume_);
  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  right->addStretch(1);
  right->addLayout(top);
  right->addLayout(controls);
  right->addLayout(sync_row);
  right->addStretch(1);

  display_row_ = new QHBoxLayout;
  display_row_->setContentsMargins(0, 0, 0, 0);
  // The display is centred vertically beside the three rows.
  display_row_->addWidget(display_, 0, Qt::AlignVCenter);
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(8, 7, 12, 7);
  root->setSpacing(12);
  root->addLayout(display_row_);
  root->addLayout(right, 1);
}

ToggleButton* MediaPanelWidget::MakeToggle(int id, int bitmap, int glyph, int size, bool primary,
                                           const QString& tip) {
  auto* button = new ToggleButton(id, this);
  if (!button->SetFaceBitmap(bitmap)) {
    // The glyph comes in as an int and is cast back to draw the fallback face.
    button->SetFacePixmap(TransportFaces(static_cast<TransportGlyph>(glyph), QSize(size, size), true, primary));
  }
  button->Place(QRect(0, 0, size, size));
  button->setFixedSize(size, size);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  return button;
}

QObject* MediaPanelWidget::MainWindow() {
  QWidget* top = window();
  // When the panel is its own top window there is no main window, and the posted requests are
  // dropped.
  return top != this ? top : nullptr;
}

bool MediaPanelWidget::event(QEvent* event) {
  // Button clicks arrive as private events carrying the button id.
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kButtonClicked)) {
    OnButton(static_cast<PrivateEvent*>(event)->param());
    return true;
  }
  return ShellPanel::event(event);
}

void MediaPanelWidget::OnShutdownRequest() {
  panel_.Shutdown();
  Repaint();
  ReplyShutdown();
}

void MediaPanelWidget::OnButton(int id) {
  switch (id) {
    case kPlayButton:
    case kDialogPlay:
      panel_.Play();
      break;
    case kPauseButton:
    case kDialogPause:
      panel_.Pause();
      break;
    case kStopButton:
    case kDialogStop:
      panel_.Stop();
      break;
    case SyncMoveControls::kEarlierButton:
    case SyncMoveControls::kDialogEarlier:
    case SyncMoveControls::kLaterButton:
    case SyncMoveControls::kDialogLater:
      // Both later ids move later; the two earlier ids move earlier.
      preview_.MoveSync(id == SyncMoveControls::kLaterButton || id == SyncMoveControls::kDialogLater);
      break;
    default:
      // Ids not handled here go out through the signal and return before the toggle buttons are
      // reset.
      emit otherButtonClicked(id);
      return;
  }
  // A click switches a two-state button by itself; the rules decide.
  play_->SetState(play_pressed_);
  // These pressed states are the ones the panel last set through SetPlayPressed and
  // SetPausePressed.
  pause_->SetState(pause_pressed_);
}

void MediaPanelWidget::Play() { panel_.Play(); }
void MediaPanelWidget::PlayFile(const std::string& path) { panel_.PlayFile(path); }
void MediaPanelWidget::Pause() { panel_.Pause(); }
void MediaPanelWidget::Stop() { panel_.Stop(); }

void MediaPanelWidget::RequestShow() {
  if (QObject* main = MainWindow()) PostMessage(main, WindowMessage::kShowMediaPanel);
}

void MediaPanelWidget::RequestHide() {
  if (QObject* main = MainWindow()) PostMessage(main, WindowMessage::kHideMediaPanel);
}

void MediaPanelWidget::SetPreview(PanelPreview& preview) { panel_.SetPreview(preview); }

void MediaPanelWidget::SetPreviewDisplay(QWidget* display) {
  // A null display, or the one already shown, changes nothing.
  if (display == nullptr || display == display_) return;
  // The row's item of the old display is the caller's to delete.
  delete display_row_->replaceWidget(display_, display);
  display->setParent(this);
  display->show();
  // The built-in preview widget is only hidden, because preview_ still draws on it; any other
  // display placed earlier is deleted.
  if (display_ == preview_display_) preview_display_->hide();
  else delete display_;
  display_ = display;
}

void MediaPanelWidget::SetPreviewEditor(PreviewEditor* editor) { preview_.SetEditor(editor); }

void MediaPanelWidget::FollowCurrentModel() {
  preview_.FollowCurrentModel();
  Repaint();
}

void MediaPanelWidget::AddButtonRowWidget(QWidget* widget) {
  // After play, pause and stop (and the spacing between play and pause).
  button_row_->insertWidget(4, widget);
  button_row_->insertSpacing(4, 8);
}

QSlider* MediaPanelWidget::PositionSliderWidget() const { return position_; }
QSlider* MediaPanelWidget::VolumeSliderWidget() const { return volume_; }

// Only the three transport buttons are known here; any other id gives null.
BitmapButton* MediaPanelWidget::Button(int id) const {
  switch (id) {
    case kPlayButton:
      return play_;
    case kPauseButton:
      return pause_;
    case kStopButton:
      return stop_;
    default:
      return nullptr;
  }
}

bool MediaPanelWidget::ButtonOn(int id) const {
  if (id == kPlayButton) return play_->IsOn();
  if (id == kPauseButton) return pause_->IsOn();
  return false;
}

QString MediaPanelWidget::TimeText() const { return time_->text(); }
QString MediaPanelWidget::InformationText() const {
  // While the prompt shows, no information is reported.
  return information_->property("empty").toBool() ? QString() : information_->FullText();
}

void MediaPanelWidget::SetPlayPressed(bool pressed) {
  play_pressed_ = pressed;
  play_->SetState(pressed);
}

void MediaPanelWidget::SetPausePressed(bool pressed) {
  pause_pressed_ = pressed;
  pause_->SetState(pressed);
}

void MediaPanelWidget::StartTimer(PanelTimer timer) {
  (timer == PanelTimer::kTick ? tick_timer_ : blink_timer_).start();
}

void MediaPanelWidget::KillTimer(PanelTimer timer) {
  (timer == PanelTimer::kTick ? tick_timer_ : blink_timer_).stop();
}

void MediaPanelWidget::SetPositionRange(int maximum) {
  // A negative maximum gives an empty range 0..0.
  position_->setRange(0, qMax(0, maximum));
  // The page step is a tenth of the range and at least 1; e.g. 245 gives 24, and 5 gives 1.
  position_->setPageStep(qMax(1, maximum / 10));
}

void MediaPanelWidget::SetPositionSlider(int value) { position_->setValue(value); }

int MediaPanelWidget::VolumeSlider() const { return volume_->value(); }

void MediaPanelWidget::ShowTime(const std::string& text, bool blink) {
  QString shown = QString::fromStdString(text);
  // While blinking only "/mm:ss" shows; blanks keep the digits in place.
  if (blink && shown.size() > 6) shown = QString(shown.size() - 6, QLatin1Char(' ')) + shown.right(6);
  time_->setText(shown);
}

void MediaPanelWidget::ShowInformation(const PanelInformation& information) {
  title_ = FromAnsi(information.title);
  artist_ = FromAnsi(information.artist);
  // With neither title nor artist the file's label is shown, decoded as a file name; with only an
  // artist, the artist moves into the title.
  if (title_.isEmpty() && artist_.isEmpty()) {
    title_ = QFile::decodeName(QByteArray::fromStdString(information.file_label));
  } else if (title_.isEmpty()) {
    std::swap(title_, artist_);
  }
  ShowInformationText();
  Repaint();
}

void MediaPanelWidget::ClearInformation() {
  title_.clear();
  artist_.clear();
  ShowInformationText();
  Repaint();
}

void MediaPanelWidget::ShowInformationText() {
  // Title and artist are joined by an em dash only when there is an artist.
  QString text = artist_.isEmpty() ? title_ : title_ + QStringLiteral(" \u2014 ") + artist_;
  if (text.isEmpty()) {
    information_->setStyleSheet(QStringLiteral("QLabel { color: #5b6677; font-weight: normal; }"));
    information_->SetFullText(Tr("Select a music file and press Play"));
    // InformationText reads the "empty" property to tell the prompt from real information.
    information_->setProperty("empty", true);
  } else {
    information_->setStyleSheet(QStringLiteral("QLabel { color: #1f2937; }"));
    information_->SetFullText(text);
    information_->setProperty("empty", false);
  }
}

void MediaPanelWidget::Repaint() {
  PanelState state = panel_.State();
  // Seeking is possible only in the active states.
  position_->setEnabled(IsActiveState(state));
  preview_display_->SetPlayState(state);
  preview_display_->SetModelName(QString::fromStdString(CurrentModelParams().name));
  // The no-sound note shows whenever the control reports its sound card as not enabled.
  sound_note_->setVisible(!control_.IsSoundCardEnabled());
  update();
  // stateChanged is emitted on every repaint, whether or not the state changed.
  emit stateChanged();
}

void MediaPanelWidget::RequestListRefresh() {
  if (QObject* main = MainWindow()) PostMessage(main, WindowMessage::kRelistTreeItem);
}

void MediaPanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, QColor(0xff, 0xff, 0xff));
  background.setColorAt(1, QColor(0xf2, 0xf5, 0xf9));
  painter.fillRect(rect(), background);
  painter.setPen(QColor(0xd3, 0xda, 0xe3));
  // A one-pixel line along the top edge divides the panel from what lies above it.
  painter.drawLine(0, 0, width(), 0);
}

}  // namespace zef
