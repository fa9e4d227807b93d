// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "player/panel_rules.h"
#include "player/preview_display.h"

namespace zef {

// The player's display picture in the media panel: a small player with its
// screen, on which the preview's lyric rows appear as the player shows them.
// Row r is drawn at (x, base + step × r) of the picture (DisplayGeometry),
// with GNU Unifont's glyphs (UnifontText); the screen is as wide as the
// player's display at one pixel per dot of a width-table character (a
// half-width character is 8 pixels). Above the rows a status line shows
// the play state and the model.
//
// The picture without rows is drawn once per shape and kept; a change of
// rows repaints only the rows that changed.
class PreviewDisplayWidget : public QWidget, public PreviewDisplay {
  Q_OBJECT
 public:
  explicit PreviewDisplayWidget(QWidget* parent = nullptr);

  // PreviewDisplay
  void SetShape(const DisplayShape& shape) override;
  void ShowRows(const DisplayRows& rows) override;

  // The play state the status line shows, and the model's name beside it.
  void SetPlayState(PanelState state);
  void SetModelName(const QString& name);

  QSize sizeHint() const override { return picture_size_; }
  QSize minimumSizeHint() const override { return picture_size_; }

  const DisplayShape& Shape() const { return shape_; }
  DisplayGeometry Geometry() const;
  // Where row `row`'s text begins (the top left of its first glyph cell).
  QPoint RowOrigin(int row) const;
  // The area row `row` is drawn into: from its origin as wide as the
  // player's display (clipped to the screen).
  QRect RowRect(int row) const;
  // The screen's area that the rows may use.
  QRect TextArea() const { return text_area_; }
  QString RowText(int row) const { return row < rows_.size() ? rows_[row] : QString(); }
  // The picture without rows, as the widget keeps it.
  const QPixmap& Background() const { return background_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Draws the text of one row at `origin`; the painter is clipped to the
  // row's area.
  virtual void PaintRow(QPainter& painter, int row, QPoint origin, const QString& text);

 private:
  void Lay();
  void PaintBackground();
  QColor RowInk(int row) const;

  DisplayShape shape_;
  QSize picture_size_;
  int screen_pixels_ = 160;
  QRect screen_;
  QRect text_area_;
  QRect status_;
  QPixmap background_;
  QStringList rows_;
  int message_row_ = -1;
  PanelState state_ = PanelState::kNothingLoaded;
  QString model_name_;
};

}  // namespace zef
