// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/media_panel_widget.h"

#include <QBoxLayout>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "platform/code_page.h"
#include "platform/qt/private_event.h"
#include "player/qt/display_placeholder.h"
#include "player/qt/seek_slider.h"
#include "player/qt/transport_icons.h"

namespace zef {

namespace {

const QColor kGlyphColor(0x2f, 0x36, 0x3d);

QString FromAnsi(const std::string& text) { return QString::fromStdString(AnsiCodePage().ToUtf8(text)); }

}  // namespace

MediaPanelWidget::MediaPanelWidget(MediaPlayerControl& control, MessageSink& sink, MediaPanelHost* host,
                                   QWidget* parent)
    : QWidget(parent),
      control_(control),
      panel_(control, *this, host != nullptr ? *host : default_host_, default_preview_, sink) {
  setObjectName(QStringLiteral("mediaPanel"));
  BuildWidgets();
  tick_timer_.setInterval(100);
  tick_timer_.setTimerType(Qt::PreciseTimer);
  blink_timer_.setInterval(500);
  connect(&tick_timer_, &QTimer::timeout, this, [this] { panel_.OnTickTimer(); });
  connect(&blink_timer_, &QTimer::timeout, this, [this] { panel_.OnBlinkTimer(); });
  // libmpv wakes us from its own thread; the events are read on this one.
  control_.SetEventHandler(&panel_, [this] {
    QMetaObject::invokeMethod(this, [this] { control_.DeliverEvents(); }, Qt::QueuedConnection);
  });
  ShowTime(zef::TimeText(0, 0), false);
  Repaint();
}

MediaPanelWidget::~MediaPanelWidget() {
  control_.SetEventHandler(nullptr, {});
  panel_.Shutdown();
}

void MediaPanelWidget::BuildWidgets() {
  placeholder_ = new DisplayPlaceholder(this);
  display_ = placeholder_;

  information_ = new QLabel(this);
  information_->setObjectName(QStringLiteral("information"));
  QFont bold = font();
  bold.setPixelSize(13);
  bold.setBold(true);
  information_->setFont(bold);
  information_->setMinimumWidth(60);
  information_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("timeText"));
  QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  digits.setPixelSize(15);
  time_->setFont(digits);
  time_->setAlignment(Qt::AlignCenter);
  time_->setStyleSheet(QStringLiteral(
      "QLabel { background: #1b252b; color: #b8e0f0; border: 1px solid #0b1014; border-radius: 4px;"
      " padding: 2px 8px; }"));

  position_ = new SeekSlider(this);
  position_->setObjectName(QStringLiteral("positionSlider"));
  position_->setRange(0, 100);
  position_->setToolTip(tr("Position"));
  connect(position_, &QSlider::sliderPressed, this, [this] { panel_.SetSliderDragging(true); });
  connect(position_, &QSlider::sliderMoved, this, [this](int value) { panel_.OnPositionSliderTrack(value); });
  connect(position_, &QSlider::sliderReleased, this, [this] {
    panel_.SetSliderDragging(false);
    panel_.OnPositionSliderReleased(position_->value());
  });
  // Keys and the wheel move the slider without a drag.
  connect(position_, &QSlider::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction &&
        !position_->isSliderDown()) {
      panel_.OnPositionSliderReleased(position_->sliderPosition());
    }
  });
  connect(position_, &SeekSlider::disabledClicked, this, [this] { panel_.OnDisabledSliderClick(); });

  play_ = MakeButton(kPlayButton, int(TransportGlyph::kPlay), tr("Play"));
  pause_ = MakeButton(kPauseButton, int(TransportGlyph::kPause), tr("Pause"));
  stop_ = MakeButton(kStopButton, int(TransportGlyph::kStop), tr("Stop"));

  auto* speaker = new QLabel(this);
  speaker->setPixmap(TransportIcon(TransportGlyph::kSpeaker, kGlyphColor).pixmap(QSize(18, 18)));
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName(QStringLiteral("volumeSlider"));
  volume_->setRange(0, kVolumeSliderMax);
  volume_->setValue(kVolumeSliderStart);
  volume_->setSingleStep(250);
  volume_->setPageStep(1000);
  volume_->setFixedWidth(120);
  volume_->setToolTip(tr("Volume"));
  connect(volume_, &QSlider::valueChanged, this, [this](int value) { panel_.OnVolumeSlider(value); });

  sound_note_ = new QLabel(tr("No sound device: playing silently"), this);
  sound_note_->setObjectName(QStringLiteral("soundNote"));
  sound_note_->setStyleSheet(QStringLiteral("QLabel { color: #6b6b6b; }"));
  sound_note_->hide();

  auto* top = new QHBoxLayout;
  top->setSpacing(10);
  top->addWidget(information_, 1);
  top->addWidget(time_);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(4);
  controls->addWidget(play_);
  controls->addWidget(pause_);
  controls->addWidget(stop_);
  controls->addStretch(1);
  controls->addWidget(sound_note_);
  controls->addSpacing(8);
  controls->addWidget(speaker);
  controls->addWidget(volume_);
  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  right->addLayout(top);
  right->addWidget(position_);
  right->addLayout(controls);
  right->addStretch(1);

  display_row_ = new QHBoxLayout;
  display_row_->setContentsMargins(0, 0, 0, 0);
  display_row_->addWidget(display_, 0, Qt::AlignTop);
  auto* root = new QHBoxLayout(this);
  root->setContentsMargins(10, 9, 12, 9);
  root->setSpacing(14);
  root->addLayout(display_row_);
  root->addLayout(right, 1);
}

QAbstractButton* MediaPanelWidget::MakeButton(int id, int glyph, const QString& tip) {
  auto* button = new QToolButton(this);
  button->setObjectName(QStringLiteral("button%1").arg(id));
  button->setCheckable(true);
  button->setIcon(TransportIcon(static_cast<TransportGlyph>(glyph), kGlyphColor));
  button->setIconSize(QSize(18, 18));
  button->setFixedSize(38, 30);
  button->setToolTip(tip);
  button->setFocusPolicy(Qt::TabFocus);
  // Like a skinned button, a click is a message to the panel.
  connect(button, &QToolButton::clicked, this, [this, id] { PostMessage(this, WindowMessage::kButtonClicked, id); });
  return button;
}

QObject* MediaPanelWidget::MainWindow() {
  QWidget* top = window();
  return top != this ? top : nullptr;
}

bool MediaPanelWidget::event(QEvent* event) {
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kButtonClicked)) {
    OnButton(static_cast<PrivateEvent*>(event)->param());
    return true;
  }
  if (event->type() == PrivateEvent::TypeOf(WindowMessage::kShutdownRequest)) {
    panel_.Shutdown();
    Repaint();
    if (QObject* main = MainWindow()) PostMessage(main, WindowMessage::kShutdownReply);
    return true;
  }
  return QWidget::event(event);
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
    default:
      return;
  }
  // A click toggles a checkable button by itself; the rules decide.
  play_->setChecked(play_pressed_);
  pause_->setChecked(pause_pressed_);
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
  if (display == nullptr || display == display_) return;
  display_row_->replaceWidget(display_, display);
  display->setParent(this);
  display->show();
  if (display_ == placeholder_) placeholder_->hide();
  else delete display_;
  display_ = display;
}

QSlider* MediaPanelWidget::PositionSliderWidget() const { return position_; }
QSlider* MediaPanelWidget::VolumeSliderWidget() const { return volume_; }

QAbstractButton* MediaPanelWidget::Button(int id) const {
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

QString MediaPanelWidget::TimeText() const { return time_->text(); }
QString MediaPanelWidget::InformationText() const { return information_->text(); }

void MediaPanelWidget::SetPlayPressed(bool pressed) {
  play_pressed_ = pressed;
  play_->setChecked(pressed);
}

void MediaPanelWidget::SetPausePressed(bool pressed) {
  pause_pressed_ = pressed;
  pause_->setChecked(pressed);
}

void MediaPanelWidget::StartTimer(PanelTimer timer) {
  (timer == PanelTimer::kTick ? tick_timer_ : blink_timer_).start();
}

void MediaPanelWidget::KillTimer(PanelTimer timer) {
  (timer == PanelTimer::kTick ? tick_timer_ : blink_timer_).stop();
}

void MediaPanelWidget::SetPositionRange(int maximum) {
  position_->setRange(0, qMax(0, maximum));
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
  QString title = FromAnsi(information.title);
  QString artist = FromAnsi(information.artist);
  if (title.isEmpty() && artist.isEmpty()) {
    title_ = QFile::decodeName(QByteArray::fromStdString(information.file_label));
  } else if (title.isEmpty() || artist.isEmpty()) {
    title_ = title.isEmpty() ? artist : title;
  } else {
    title_ = title + QStringLiteral(" \u2014 ") + artist;
  }
  information_->setText(title_);
  information_->setToolTip(title_);
  Repaint();
}

void MediaPanelWidget::ClearInformation() {
  title_.clear();
  information_->clear();
  information_->setToolTip({});
  Repaint();
}

void MediaPanelWidget::Repaint() {
  PanelState state = panel_.State();
  position_->setEnabled(IsActiveState(state));
  placeholder_->SetState(state, title_);
  sound_note_->setVisible(!control_.IsSoundCardEnabled());
  update();
  emit stateChanged();
}

void MediaPanelWidget::RequestListRefresh() {
  if (QObject* main = MainWindow()) PostMessage(main, WindowMessage::kRelistTreeItem);
}

void MediaPanelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0, QColor(0xe6, 0xe6, 0xe6));
  background.setColorAt(1, QColor(0xcf, 0xcf, 0xcf));
  painter.fillRect(rect(), background);
  painter.setPen(QColor(0xa4, 0xa4, 0xa4));
  painter.drawLine(0, 0, width(), 0);
  painter.setPen(QColor(0xf6, 0xf6, 0xf6));
  painter.drawLine(0, 1, width(), 1);
}

}  // namespace zef
