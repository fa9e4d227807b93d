// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/main_window_layout.h"

#include <algorithm>

#include "shell/skin_metrics.h"

namespace zef {

using namespace skin;

MainWindowLayout LayOutMainWindow(int width, int height, int tree_width, bool media_panel_shown,
                                  int media_panel_height) {
  MainWindowLayout l;
  const int w = width;
  const int h = height;
  l.caption = {0, 0, w, kCaptionHeight};
  l.header = {kFrameWidth, kHeaderTop, w - kFrameWidth, kHeaderTop + kHeaderHeight};
  l.toolbar = {kFrameWidth, kToolbarTop, w - kFrameWidth, kToolbarTop + kToolbarHeight};

  const int size = kCaptionButtonSize;
  const int top = kCaptionButtonTop;
  // Buttons are 18 wide with 3-pixel gaps, placed from the right edge. Example: at width 800,
  // close spans 773 to 791, maximise 752 to 770 and minimise 731 to 749.
  l.minimise = {w - 69, top, w - 51, top + size};
  l.maximise = {w - 48, top, w - 30, top + size};
  l.close = {w - 27, top, w - 9, top + size};

  l.logo = Rect::FromSize(kFrameWidth, kHeaderTop, kLogoWidth, kLogoHeight);
  l.model_label = Rect::FromSize(172, 44, kModelLabelWidth, kModelLabelHeight);
  l.model_chooser = Rect::FromSize(172, 67, 270, 24);
  // Centres the header buttons vertically in the header.
  const int button_top = kHeaderTop + (kHeaderHeight - kHeaderButtonHeight) / 2;
  // About sits 8 pixels inside the right frame, and setup sits 4 pixels to its left.
  l.about = Rect::FromSize(w - kFrameWidth - 8 - kHeaderButtonWidth, button_top, kHeaderButtonWidth,
                           kHeaderButtonHeight);
  l.setup = Rect::FromSize(l.about.left - 4 - kHeaderButtonWidth, button_top, kHeaderButtonWidth,
                           kHeaderButtonHeight);

  // The status bar starts 24 pixels above the bottom edge and spans from x 2 to w - 6.
  l.status_bar = Rect::FromSize(2, h - 24, w - 8, kStatusHeight);
  // Example: tree_width 200 gives edges {100, 201, w - 8}. The second edge meets tree_right, so
  // the tree's column lines up with the second part.
  l.status_part_edges = {tree_width / 2, tree_width + 1, l.status_bar.Width()};

  // The content sits between the toolbar and the status bar, inside the
  // frame; the tree's column ends where the status bar's second part does.
  const int content_top = kContentTop + 4;
  const int content_bottom = l.status_bar.top - 4;
  const int left = kFrameWidth + 1;
  const int right = w - kFrameWidth - 1;
  const int tree_right = tree_width + 1;

  l.tree_header = {left, content_top, tree_right, content_top + kPaneHeaderHeight};
  l.info_panel = {left, content_bottom - kInfoPanelHeight, tree_right, content_bottom};
  // The tree fills the gap between its header and the info panel, leaving 4 pixels above the
  // panel.
  l.tree = {left, l.tree_header.bottom, tree_right, l.info_panel.top - 4};

  l.splitter = {tree_right, content_top, tree_right + kSplitterWidth, content_bottom};

  const int list_left = l.splitter.right;
  l.address_band = {list_left, content_top, right, content_top + kAddressBandHeight};
  // Room is what the panel may take while the list keeps kMinListHeight plus a 4-pixel gap. When
  // room is negative, the panel height clamps to 0.
  const int room = content_bottom - l.address_band.bottom - kMinListHeight - 4;
  const int panel_height = std::max(0, std::min(media_panel_height, room));
  // A shown panel of height 0 still leaves the 4-pixel gap. A hidden panel becomes an empty
  // rectangle at the content's bottom edge.
  const int list_bottom = media_panel_shown ? content_bottom - panel_height - 4 : content_bottom;
  l.list = {list_left, l.address_band.bottom, right, list_bottom};
  l.media_panel = media_panel_shown ? Rect{list_left, content_bottom - panel_height, right, content_bottom}
                                    : Rect{list_left, content_bottom, right, content_bottom};
  return l;
}

}  // namespace zef
