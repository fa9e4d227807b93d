// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "shell/rect.h"
#include "shell/skin_metrics.h"

namespace zef {

// Where everything of the main window goes, for a client area of `width` x
// `height` (logical pixels).
struct MainWindowLayout {
  // Bands from the top.
  Rect caption;
  Rect header;
  Rect toolbar;

  // Caption buttons, 18 pixels wide: minimise (w - 69 .. w - 51), maximise or
  // restore (w - 48 .. w - 30), close (w - 27 .. w - 9).
  Rect minimise;
  Rect maximise;
  Rect close;

  Rect logo;
  Rect model_label;
  Rect model_chooser;  // at (172, 67), 270 wide
  Rect setup;
  Rect about;

  // The tree's column: its header, the tree, the information panel.
  Rect tree_header;
  Rect tree;
  Rect info_panel;
  Rect splitter;
  // The list's column: the address band, the list (or the sync editor in
  // its place), and the media panel below them while it is shown.
  Rect address_band;
  Rect list;
  Rect media_panel;

  // The status bar at (2, h - 24), w - 8 by 20, and the right edges of its
  // three parts in its own coordinates: half the tree width, the tree width
  // plus 1, and the window's right edge.
  Rect status_bar;
  std::array<int, 3> status_part_edges{};
};

// The media panel, while shown, is `media_panel_height` high (the panel's
// own wish, e.g. its size hint), but never so high that the list's column
// keeps less than kMinListHeight for the list above it.
inline constexpr int kMinListHeight = 120;

MainWindowLayout LayOutMainWindow(int width, int height, int tree_width, bool media_panel_shown,
                                  int media_panel_height = skin::kMediaPanelHeight);

}  // namespace zef
